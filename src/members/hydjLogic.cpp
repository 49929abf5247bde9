/*
 * Reads a member level as editable text and saves it back after checking. read turns the stored
 * row into a LevelInput; save parses the texts with pointsOf and ratioOf, where an empty field
 * stands for a default and an empty result for a refusal. It then inserts or updates the row in
 * one action and reads the open level lists again. Each refusal shows its message and names the
 * field to correct, or Stopped when no field is to blame.
 */
#include "members/hydjLogic.h"

#include "app/Action.h"
#include "db/Money.h"
#include "db/Query.h"

#include <cmath>

namespace lanxi {

namespace {
// The largest starting points a level may give (a whole number that fits the column).
constexpr qint64 maxPoints = 100000000;

// Blank text gives 0. A sign below zero, other characters, a number too long for qint64 or one
// above maxPoints gives nothing; 100000000 itself is still accepted.
std::optional<qint64> pointsOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || v < 0 || v > maxPoints) return std::nullopt;
    return v;
}

// A level ratio: 0 < r ≤ 1; empty means no discount (1).
std::optional<double> ratioOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 1.0;
    const std::optional<double> v = parseMoney(t);
    // "0.8" passes, while "8" for twenty percent off is refused, as are 0 and anything below it.
    if (!v || !(*v > 0) || *v > 1) return std::nullopt;
    return *v;
}

QString ratioText(double r) {
    // The default format drops trailing zeros and keeps six significant digits, so 0.80 shows as
    // 0.8 and 1.0 as 1.
    return QString::number(r);
}
}  // namespace

ThydjLogic::ThydjLogic(const Context& ctx) : m_ctx(ctx) {}

std::optional<LevelInput> ThydjLogic::read(const QString& name) {
    Query q = m_ctx.dm.ADOQ_change(
        QStringLiteral("SELECT [初始积分], [商品打折], [房间费打折], [限制使用], [限制次数] FROM "
                       "[会员等级] WHERE [会员等级]=:hydj"));
    q.bind(QStringLiteral("hydj"), name);
    q.exec();
    if (!q.next()) return std::nullopt;
    LevelInput in;
    in.name = name;
    in.points = QString::number(q.integer(QStringLiteral("初始积分")));
    // A ratio never filled in reads as 1, no discount, the same meaning ratioOf gives to an empty
    // field.
    in.goodsRatio = ratioText(
        q.value(QStringLiteral("商品打折")).isNull() ? 1.0 : q.decimal(QStringLiteral("商品打折")));
    in.roomRatio = ratioText(q.value(QStringLiteral("房间费打折")).isNull()
                                 ? 1.0
                                 : q.decimal(QStringLiteral("房间费打折")));
    in.limited = q.yesNo(QStringLiteral("限制使用"));
    in.limit = in.limited ? int(q.integer(QStringLiteral("限制次数"))) : 0;
    return in;
}

// The checks run in the order of the window's fields and stop at the first failure, so one message
// appears at a time. They precede the action, so bad input writes nothing.
ThydjLogic::Outcome ThydjLogic::save(Mode mode, const LevelInput& input) {
    const QString name = input.name.trimmed();
    if (name.isEmpty()) {
        m_ctx.prompter.error(hydjText::noName);
        return Outcome::FocusName;
    }
    const auto exists = [&] {
        return Query::scalar(
                   m_ctx.db(),
                   QStringLiteral("SELECT count(*) FROM [会员等级] WHERE [会员等级]=:hydj"),
                   {{QStringLiteral("hydj"), name}})
                   .toInt() > 0;
    };
    if (mode == Mode::Add && exists()) {
        m_ctx.prompter.error(hydjText::exists);
        return Outcome::FocusName;
    }
    const std::optional<qint64> points = pointsOf(input.points);
    if (!points) {
        m_ctx.prompter.error(hydjText::badPoints);
        return Outcome::FocusPoints;
    }
    const std::optional<double> goods = ratioOf(input.goodsRatio);
    if (!goods) {
        m_ctx.prompter.error(hydjText::badRatio);
        return Outcome::FocusGoodsRatio;
    }
    const std::optional<double> room = ratioOf(input.roomRatio);
    if (!room) {
        m_ctx.prompter.error(hydjText::badRatio);
        return Outcome::FocusRoomRatio;
    }
    // A ticked limit with count 0 is saved as unlimited, so the flag and the count cannot disagree
    // in the row.
    const bool limited = input.limited && input.limit > 0;
    const int limit = limited ? input.limit : 0;

    // The action block can only return true or false, so the field to focus is carried out through
    // this variable. Other failures leave it at Stopped.
    Outcome refused = Outcome::Stopped;
    const bool written = runAction(m_ctx.db(), m_ctx.prompter, [&] {
        Query q(m_ctx.db());
        if (mode == Mode::Add) {
            // Checked again inside the action: another station may have added it meanwhile.
            if (exists()) {
                m_ctx.prompter.error(hydjText::exists);
                refused = Outcome::FocusName;
                return false;
            }
            q.prepare(
                QStringLiteral("INSERT INTO [会员等级] ([会员等级], [初始积分], [商品打折], "
                               "[房间费打折], [限制使用], [限制次数]) VALUES (:hydj, :csjf, "
                               ":spdz, :fjfdz, :xzsy, :xzcs)"));
        } else {
            q.prepare(
                QStringLiteral("UPDATE [会员等级] SET [初始积分]=:csjf, [商品打折]=:spdz, "
                               "[房间费打折]=:fjfdz, [限制使用]=:xzsy, [限制次数]=:xzcs "
                               "WHERE [会员等级]=:hydj"));
        }
        // Both statements use the same six placeholders, so one set of bindings serves either.
        q.bind(QStringLiteral("hydj"), name)
            .bind(QStringLiteral("csjf"), *points)
            .bind(QStringLiteral("spdz"), *goods)
            .bind(QStringLiteral("fjfdz"), *room)
            .bind(QStringLiteral("xzsy"), limited)
            .bind(QStringLiteral("xzcs"), limit);
        // An update that matches no row means the level was removed in the meantime; this is the
        // only existence check when changing.
        if (q.exec() != 1) {
            m_ctx.prompter.error(hydjText::gone);
            return false;
        }
        return true;
    });
    if (!written) return refused;
    // Done after the action so that the lists show the saved row; a list that is not open stays
    // closed.
    for (Dataset* ds : {&m_ctx.dm.ADODS_hydj, &m_ctx.dm.ADOQ_hydjxx})
        if (ds->isOpen()) ds->requery();
    return Outcome::Saved;
}

}  // namespace lanxi
