#include "bills/lbdjLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "auth/Rights.h"
#include "bills/BillItems.h"
#include "bills/BillNumber.h"
#include "bills/Places.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi::bills {

QString kindLabel(const QString& kind) {
    return kind + QStringLiteral("(手牌)");
}

QString kindOfLabel(const QString& label) {
    const qsizetype i = label.indexOf(QLatin1Char('('));
    return i < 0 ? label : label.left(i);
}

QString pendingHeading(int count) {
    if (count <= 0) return QStringLiteral("预备开单手牌");
    return QStringLiteral("预备开单手牌：共（") + QString::number(count) + QStringLiteral("）个");
}

namespace {

QVector<KindTags> loadTags(const Context& ctx, bool openableOnly) {
    QVector<KindTags> out;
    Dataset& kinds = ctx.dm.ADODS_listsp;
    kinds.close();
    kinds.open();
    QStringList names;
    for (kinds.first(); !kinds.eof(); kinds.next()) names << kinds.text(QStringLiteral("项目名称"));
    kinds.close();
    const QString sql = openableOnly ? QStringLiteral(
                                           "SELECT [编号] FROM [手牌房间] WHERE [性质]='手牌' AND "
                                           "[名称]=:mc AND ([状态]='可供' OR [状态]='预订') ORDER "
                                           "BY [编号]")
                                     : QStringLiteral(
                                           "SELECT [编号] FROM [手牌房间] WHERE [性质]='手牌' AND "
                                           "[名称]=:mc ORDER BY [编号]");
    for (const QString& kind : names) {
        Query q(ctx.db(), sql);
        q.bind(QStringLiteral("mc"), kind);
        q.exec();
        KindTags k{kind, {}};
        while (q.next()) k.tags << q.text(QStringLiteral("编号"));
        out.push_back(k);
    }
    return out;
}

}  // namespace

QVector<KindTags> loadOpenableTags(const Context& ctx) {
    return loadTags(ctx, true);
}

QVector<KindTags> loadAllTags(const Context& ctx) {
    return loadTags(ctx, false);
}

bool mayOpenBills(const Context& ctx) {
    const QString right = QStringLiteral("顾客开单");
    if (CheckRight(ctx.dm, ctx.session.currentOperator, right)) return true;
    ctx.prompter.error(refusalMessage(right));
    return false;
}

QString reservationQuestion(const QString& guest, const QDateTime& arrival) {
    return QStringLiteral("此房间已被“") + guest + QStringLiteral("”预订！\n预计在") +
           formatDateTime(arrival) + QStringLiteral("到达。\n确定开单吗？");
}

std::optional<TagChoice> prepareBoardCheckIn(const Context& ctx, const QString& caption,
                                             bool reservationAsked) {
    if (caption.trimmed().isEmpty()) {
        ctx.prompter.warning(QStringLiteral("请选择手牌后开单！"));
        return std::nullopt;
    }
    const Place ref = Place::fromCaption(caption);
    const std::optional<QString> state =
        placeState(ctx.db(), code::natureTag, ref.kind, ref.number);
    if (!state || *state == code::stateOccupied || *state == code::stateDisabled) {
        ctx.prompter.warning(QStringLiteral("不能对该手牌进行此项操作！"));
        return std::nullopt;
    }
    if (*state == code::stateReserved && !reservationAsked) {
        const std::optional<Reservation> r = activeReservation(ctx.db(), ref.kind, ref.number);
        if (!ctx.prompter.question(
                reservationQuestion(r ? r->guest : QString(), r ? r->arrival : QDateTime())))
            return std::nullopt;
    }
    return TagChoice{ref.kind, ref.number};
}

QString tagTakenMessage(const QString& tag) {
    return QStringLiteral("手牌“") + tag + QStringLiteral("”已被其他操作占用或停用，不能开单！");
}

bool OpenTagBills(const Context& ctx, const CheckIn& checkIn, const TimeCharges& charges) {
    const QString mainTag = checkIn.mainTag.trimmed();
    if (mainTag.isEmpty() || checkIn.tags.isEmpty()) {
        ctx.prompter.warning(QStringLiteral("没有发现预备开单的手牌！"));
        return false;
    }
    if (!(checkIn.deposit >= 0 && checkIn.deposit <= maxAmount)) {
        ctx.prompter.error(QStringLiteral("押金金额不正确，请重新输入！"));
        return false;
    }
    Connection& db = ctx.db();
    BoardChanges board;
    const bool done = runAction(db, ctx.prompter, [&] {
        const std::optional<QString> number = NextBillNumber(ctx);
        if (!number) return false;
        const QDateTime now = ctx.clock.now();
        TouchedTotals totals;
        for (const TagChoice& t : checkIn.tags) {
            // The tag must still be free or reserved now, not only when the list was filled.
            const std::optional<QString> state = placeState(db, code::natureTag, t.kind, t.tag);
            if (!state || (*state != code::stateFree && *state != code::stateReserved) ||
                !changePlaceState(db, code::natureTag, t.kind, t.tag, *state,
                                  code::stateOccupied)) {
                ctx.prompter.error(tagTakenMessage(t.tag));
                return false;
            }
            Query head(db,
                       QStringLiteral(
                           "INSERT INTO [顾客开单] ([手牌号], [押金金额], [消费金额], [帐单号], "
                           "[进店日期], [进店时间], [备注], [结帐标志]) VALUES (:sph, :yjje, 0, "
                           ":zdh, :jdrq, :jdsj, :bz, 0)"));
            head.bind(QStringLiteral("sph"), t.tag);
            head.bind(QStringLiteral("yjje"), t.tag == mainTag ? roundCents(checkIn.deposit) : 0.0);
            head.bind(QStringLiteral("zdh"), *number);
            head.bind(QStringLiteral("jdrq"), now.date());
            head.bind(QStringLiteral("jdsj"), now);
            head.bind(QStringLiteral("bz"), checkIn.remark.trimmed());
            head.exec();

            const KindTerms kind = kindTerms(db, code::natureTag, t.kind);
            BillItem item;
            item.bill = *number;
            item.tag = t.tag;
            item.time = now;
            item.clerk = ctx.session.currentOperator;
            if (kind.minimum != 0) {
                item.name = code::itemMinimum;
                item.unitPrice = kind.minimum;
                item.quantity = 1;
                item.amount = kind.minimum;
                insertItem(db, item);
            }
            if (!kind.billing.isEmpty()) {
                item.name = code::itemTagCharge;
                item.unitPrice = hourlyUnitPrice(db, kind.billing);
                item.quantity = 0;
                item.amount = 0;
                item.billing = kind.billing;
                insertItem(db, item);
            }
            if (*state == code::stateReserved) endReservation(db, t.kind, t.tag);
            totals.add(*number, t.tag);
            board.stateChanged(code::natureTag, t.tag, *state, code::stateOccupied);
        }
        charges(ctx);
        totals.recompute(db);
        return true;
    });
    if (done) board.tellBoard(ctx.board);
    return done;
}

}  // namespace lanxi::bills
