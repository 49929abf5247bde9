/*
 * Adds a run of numbered tags or rooms of one type in a single action. The entries are checked and
 * the operator confirms the first and last number before the action starts; inside it the type is
 * checked against the database and the places are inserted one by one.
 */
#include "settings/plspfjLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "settings/CatalogRules.h"
#include "settings/spfjLogic.h"

namespace lanxi::settings {

// Both ends are included and the numbers are not padded: 8 to 10 with the marker A in front gives
// A8, A9, A10. A start above the end gives an empty list.
QStringList seriesNumbers(qint64 from, qint64 to, const QString& marker, bool markerFirst) {
    QStringList out;
    const QString m = marker.trimmed();
    for (qint64 n = from; n <= to; ++n)
        out << (markerFirst ? m + QString::number(n) : QString::number(n) + m);
    return out;
}

bool saveSeries(const Context& ctx, const PlaceSeries& s) {
    if (s.from.trimmed().isEmpty()) {
        ctx.prompter.error(QStringLiteral("起始编号不能为空！"));
        return false;
    }
    if (s.to.trimmed().isEmpty()) {
        ctx.prompter.error(QStringLiteral("终止编号不能为空！"));
        return false;
    }
    const auto from = readWhole(s.from, 0), to = readWhole(s.to, 0);
    if (!from || !to || *from < 0 || *to < 0) {
        ctx.prompter.error(notANumber(!from || *from < 0 ? s.from : s.to));
        return false;
    }
    if (*from > *to) {
        ctx.prompter.warning(QStringLiteral("起始编号不能大于终止编号！"));
        return false;
    }
    const std::optional<PlaceType> type = parsePlaceType(s.typeEntry);
    if (!type) {
        ctx.prompter.error(QStringLiteral("所属项目不合法！"));
        return false;
    }
    if (const auto bad = badPlaceNumber(s.marker.trimmed())) {
        ctx.prompter.error(*bad);
        return false;
    }
    // Both ends count, so 5 to 5 is one number. The limit is checked before the list is built,
    // which keeps its size bounded.
    const qint64 count = *to - *from + 1;
    if (count > maxSeries) {
        ctx.prompter.error(QStringLiteral("一次最多只能增加%1个编号！").arg(maxSeries));
        return false;
    }
    const QStringList numbers = seriesNumbers(*from, *to, s.marker, s.markerFirst);
    // The list has at least one entry here, as a start above the end was refused earlier; first()
    // and last() need that.
    if (!ctx.prompter.question(QStringLiteral("将增加%1个%2（%3 至 %4），确定吗？")
                                   .arg(count)
                                   .arg(type->name, numbers.first(), numbers.last())))
        return false;
    const QString area = s.area.trimmed();
    const bool saved = runAction(ctx.db(), ctx.prompter, [&] {
        // The type comes from an entry text, so whether it exists is settled only here, in the
        // same action as the inserts.
        if (countRows(ctx.db(),
                      QStringLiteral("SELECT count(*) FROM [房间类型] WHERE [项目名称]=:xmmc AND "
                                     "[项目性质]=:xmxz"),
                      {{QStringLiteral("xmmc"), type->name},
                       {QStringLiteral("xmxz"), type->nature}}) == 0) {
            ctx.prompter.error(QStringLiteral("所属项目不合法！"));
            return false;
        }
        // The first number refused ends the action with false, and the rest are not tried.
        for (const QString& number : numbers)
            if (!insertPlace(ctx, number, *type, area)) return false;
        return true;
    });
    if (saved) BoardChanges::all().tellBoard(ctx.board);
    return saved;
}

}  // namespace lanxi::settings
