#include "bills/lbdjLogic.h"

#include "app/Action.h"
#include "app/BoardChanges.h"
#include "app/OpenBill.h"
#include "auth/Rights.h"
#include "bills/BillItems.h"
#include "bills/BillNumber.h"
#include "bills/Places.h"
#include "db/Codes.h"
#include "db/Formats.h"
#include "db/JsonRows.h"
#include "db/Kind.h"
#include "db/Money.h"
#include "db/Query.h"

#include <QSet>

namespace lanxi::bills {

QString kindLabel(const QString& kind) {
    return kind + QStringLiteral("(手牌)");
}

// Undoes kindLabel by cutting at the first '(': "普通手牌(手牌)" gives "普通手牌". A label without a bracket
// comes back unchanged.
QString kindOfLabel(const QString& label) {
    const qsizetype i = label.indexOf(QLatin1Char('('));
    return i < 0 ? label : label.left(i);
}

// A count of 3 gives "预备开单手牌：共（3）个"; zero or less gives the plain heading without a number.
QString pendingHeading(int count) {
    if (count <= 0) return QStringLiteral("预备开单手牌");
    return QStringLiteral("预备开单手牌：共（") + QString::number(count) + QStringLiteral("）个");
}

namespace {

// Reads the kind names first, then runs one query per kind, so the result keeps the kinds in
// dataset order and the tags sorted by 编号. A kind with no matching tag still gets an entry, with
// an empty list.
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

namespace {

// A tag of the list as read inside the opening: its state (empty when the row is gone) and
// what its kind charges.
struct TagRead {
    QString state;
    QString billing;
    double minimum = 0;
    double hourlyPrice = 0;
};

// The tags as JSON rows: their place in the list (n), kind (mc) and number (bh).
JsonRows tagRows(const QVector<TagChoice>& tags) {
    JsonRows rows;
    for (qsizetype i = 0; i < tags.size(); ++i)
        rows.row()
            .integer(QLatin1StringView("n"), i)
            .text(QLatin1StringView("mc"), tags[i].kind)
            .text(QLatin1StringView("bh"), tags[i].tag);
    return rows;
}

const QList<std::pair<QString, Kind>> tagColumns = {{QStringLiteral("n"), Kind::Integer},
                                                    {QStringLiteral("mc"), Kind::Text},
                                                    {QStringLiteral("bh"), Kind::Text}};

// One read of every tag's state (its first row, as placeState reads it) with its kind's
// terms (as kindTerms and hourlyUnitPrice read them), in list order.
QVector<TagRead> readTags(Connection& db, const QVector<TagChoice>& tags) {
    Query q(
        db,
        QStringLiteral(
            "SELECT v.n, p.[状态], k.[计费方式], k.[最低消费], (SELECT h.[单位价格(元)] FROM "
            "[钟点计费] h WHERE h.[包厢计费类型]=k.[计费方式] LIMIT 1) FROM %1 LEFT JOIN "
            "[手牌房间] p ON p.[性质]=:xz AND p.[名称]=v.mc AND p.[编号]=v.bh LEFT JOIN "
            "[房间类型] k ON k.[编号]=(SELECT t.[编号] FROM [房间类型] t WHERE "
            "t.[项目名称]=v.mc AND t.[项目性质]=:xmxz ORDER BY t.[编号] LIMIT 1) ORDER BY v.n, "
            "p.[ID]")
            .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"), tagColumns)));
    q.bind(QStringLiteral("rows"), tagRows(tags).json())
        .bind(QStringLiteral("xz"), code::natureTag)
        .bind(QStringLiteral("xmxz"), code::natureTag);
    q.exec();
    QVector<TagRead> read(tags.size());
    qint64 last = -1;
    while (q.next()) {
        const qint64 n = q.value(0).toLongLong();
        if (n == last || n < 0 || n >= tags.size()) continue;  // a tag's later rows
        last = n;
        read[n] = {q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                   q.value(4).toDouble()};
    }
    return read;
}

// Occupies every tag still in the state read, in one statement; returns the tags it
// occupied ("kind\ttag").
QSet<QString> occupyTags(Connection& db, const QVector<TagChoice>& tags,
                         const QVector<TagRead>& read) {
    JsonRows rows;
    for (qsizetype i = 0; i < tags.size(); ++i)
        rows.row()
            .text(QLatin1StringView("mc"), tags[i].kind)
            .text(QLatin1StringView("bh"), tags[i].tag)
            .text(QLatin1StringView("old"), read[i].state);
    // The rows are held in the order of their key, not of the list: two stations opening
    // overlapping tags at once take them in one order.
    const Dialect& d = db.dialect();
    const QString held = d.heldInOrder(
        QStringLiteral("h"),
        QStringLiteral("SELECT p.[ID] AS id, v.old AS old FROM [手牌房间] p JOIN %1 ON "
                       "p.[性质]=:xz AND p.[名称]=v.mc AND p.[编号]=v.bh ORDER BY p.[ID]")
            .arg(d.jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                            {{QStringLiteral("mc"), Kind::Text},
                             {QStringLiteral("bh"), Kind::Text},
                             {QStringLiteral("old"), Kind::Text}})),
        QStringLiteral("p"));
    Query q(db, held + QStringLiteral("UPDATE [手牌房间] SET [状态]=:zt FROM h WHERE "
                                      "[手牌房间].[ID]=h.id AND [手牌房间].[状态]=h.old "
                                      "RETURNING [手牌房间].[名称], [手牌房间].[编号]"));
    q.bind(QStringLiteral("rows"), rows.json())
        .bind(QStringLiteral("zt"), code::stateOccupied)
        .bind(QStringLiteral("xz"), code::natureTag);
    q.exec();
    QSet<QString> done;
    while (q.next()) done.insert(q.value(0).toString() + QLatin1Char('\t') + q.value(1).toString());
    return done;
}

// The bill's heads, one a tag in list order; each head's total is what its items below add
// up to.
void insertHeads(Connection& db, const CheckIn& checkIn, const QVector<TagRead>& read,
                 const QString& bill, const QDateTime& now) {
    JsonRows rows;
    const QString mainTag = checkIn.mainTag.trimmed();
    for (qsizetype i = 0; i < checkIn.tags.size(); ++i) {
        const QString& tag = checkIn.tags[i].tag;
        rows.row()
            .integer(QLatin1StringView("n"), i)
            .text(QLatin1StringView("sph"), tag)
            .hundredths(QLatin1StringView("yc"), Cents(tag == mainTag ? checkIn.deposit : 0.0))
            .hundredths(QLatin1StringView("xc"),
                        Cents(read[i].minimum != 0 ? read[i].minimum : 0.0));
    }
    Query q(db,
            QStringLiteral("INSERT INTO [顾客开单] ([手牌号], [押金金额], [消费金额], [帐单号], "
                           "[进店日期], [进店时间], [备注], [结帐标志]) SELECT v.sph, "
                           "v.yc / 100.0, v.xc / 100.0, :zdh, :jdrq, :jdsj, :bz, 0 FROM %1 "
                           "ORDER BY v.n")
                .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                           {{QStringLiteral("n"), Kind::Integer},
                                            {QStringLiteral("sph"), Kind::Text},
                                            {QStringLiteral("yc"), Kind::Integer},
                                            {QStringLiteral("xc"), Kind::Integer}})));
    q.bind(QStringLiteral("rows"), rows.json())
        .bind(QStringLiteral("zdh"), bill)
        .bind(QStringLiteral("jdrq"), now.date())
        .bind(QStringLiteral("jdsj"), now)
        .bind(QStringLiteral("bz"), checkIn.remark.trimmed());
    q.exec();
}

// The items every kind opens with: its minimum charge and its running time charge, tag by
// tag in list order.
void insertOpeningItems(const Context& ctx, const QVector<TagChoice>& tags,
                        const QVector<TagRead>& read, const QString& bill, const QDateTime& now) {
    JsonRows rows;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        if (read[i].minimum != 0)
            rows.row()
                .integer(QLatin1StringView("n"), 2 * i)
                .text(QLatin1StringView("sph"), tags[i].tag)
                .text(QLatin1StringView("xm"), code::itemMinimum)
                .number(QLatin1StringView("pc"), QLatin1StringView("pr"), read[i].minimum)
                .integer(QLatin1StringView("qc"), 100)
                .hundredths(QLatin1StringView("ac"), Cents(read[i].minimum));
        if (!read[i].billing.isEmpty())
            rows.row()
                .integer(QLatin1StringView("n"), 2 * i + 1)
                .text(QLatin1StringView("sph"), tags[i].tag)
                .text(QLatin1StringView("xm"), code::itemTagCharge)
                .number(QLatin1StringView("pc"), QLatin1StringView("pr"), read[i].hourlyPrice)
                .integer(QLatin1StringView("qc"), 0)
                .integer(QLatin1StringView("ac"), 0)
                .text(QLatin1StringView("jf"), read[i].billing);
    }
    if (rows.isEmpty()) return;
    Connection& db = ctx.db();
    Query q(db, QStringLiteral(
                    "INSERT INTO [顾客消费] ([帐单号], [手牌号], [消费项目], [项目单价], "
                    "[打折比例], [消费数量], [消费金额], [消费时间], [服务生], [记帐人], "
                    "[计费方式]) SELECT :zdh, v.sph, v.xm, COALESCE(v.pc / 100.0, v.pr), 1, "
                    "v.qc / 100.0, v.ac / 100.0, :xfsj, :fws, :jzr, v.jf FROM %1 ORDER BY v.n")
                    .arg(db.dialect().jsonRows(QStringLiteral("rows"), QStringLiteral("v"),
                                               {{QStringLiteral("n"), Kind::Integer},
                                                {QStringLiteral("sph"), Kind::Text},
                                                {QStringLiteral("xm"), Kind::Text},
                                                {QStringLiteral("pc"), Kind::Integer},
                                                {QStringLiteral("pr"), Kind::Decimal},
                                                {QStringLiteral("qc"), Kind::Integer},
                                                {QStringLiteral("ac"), Kind::Integer},
                                                {QStringLiteral("jf"), Kind::Text}})));
    q.bind(QStringLiteral("rows"), rows.json())
        .bind(QStringLiteral("zdh"), bill)
        .bind(QStringLiteral("xfsj"), now)
        .bind(QStringLiteral("fws"), code::none)
        .bind(QStringLiteral("jzr"), ctx.session.currentOperator);
    q.exec();
}

// Ends the active reservations of the reserved tags opened.
void endTagReservations(Connection& db, const QVector<TagChoice>& reserved) {
    if (reserved.isEmpty()) return;
    // Held in the order of their key, as the job that ends lapsed reservations takes them.
    const Dialect& d = db.dialect();
    const QString held = d.heldInOrder(
        QStringLiteral("h"),
        QStringLiteral("SELECT r.[编号] AS id FROM [预订包间] r WHERE r.[预订状态]='是' AND "
                       "(r.[预订房间类型], r.[预订房间编号]) IN (SELECT v.mc, v.bh FROM %1) "
                       "ORDER BY r.[编号]")
            .arg(d.jsonRows(QStringLiteral("rows"), QStringLiteral("v"), tagColumns)),
        QStringLiteral("r"));
    Query q(db, held + QStringLiteral("UPDATE [预订包间] SET [预订状态]='否' FROM h WHERE "
                                      "[预订包间].[编号]=h.id AND [预订包间].[预订状态]='是'"));
    q.bind(QStringLiteral("rows"), tagRows(reserved).json());
    q.exec();
}

// After the board's repricing: each head of the bill totals its items in cents.
void recomputeBillTotals(Connection& db, const QString& bill) {
    Query q(db, QStringLiteral("UPDATE [顾客开单] SET [消费金额]=%1 WHERE [帐单号]=:zdh")
                    .arg(headTotalOfItems));
    q.bind(QStringLiteral("zdh"), bill);
    q.exec();
}

}  // namespace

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
    const QVector<TagChoice>& tags = checkIn.tags;
    // Every row is taken in the one order, so two openings wait in turn; should the server
    // still end the opening in a deadlock (by a lock order it chose itself), it is run once
    // more before the cashier hears of it: it starts from scratch and has done nothing
    // outside the database.
    const bool done = runAction(
        db, ctx.prompter,
        [&] {
            board.clear();
            const std::optional<QString> number = NextBillNumber(ctx);
            if (!number) return false;
            const QDateTime now = ctx.clock.now();
            // Every tag must still be free or reserved now, not only when the list was filled;
            // a tag listed twice is taken by its first place in the list.
            const QVector<TagRead> read = readTags(db, tags);
            QSet<QString> listed;
            for (qsizetype i = 0; i < tags.size(); ++i) {
                const QString& state = read[i].state;
                const QString key = tags[i].kind + QLatin1Char('\t') + tags[i].tag;
                const bool again = listed.contains(key);
                listed.insert(key);
                if (again || (state != code::stateFree && state != code::stateReserved)) {
                    ctx.prompter.error(tagTakenMessage(tags[i].tag));
                    return false;
                }
            }
            // A reserved tag's reservation ends before the tag is taken: the reservation windows
            // and the job that frees the tags of lapsed reservations take a reservation before its
            // tag too.
            QVector<TagChoice> reserved;
            for (qsizetype i = 0; i < tags.size(); ++i)
                if (read[i].state == code::stateReserved) reserved.push_back(tags[i]);
            endTagReservations(db, reserved);
            // Written only while each is still in the state read; otherwise nothing is.
            const QSet<QString> occupied = occupyTags(db, tags, read);
            for (qsizetype i = 0; i < tags.size(); ++i) {
                if (!occupied.contains(tags[i].kind + QLatin1Char('\t') + tags[i].tag)) {
                    ctx.prompter.error(tagTakenMessage(tags[i].tag));
                    return false;
                }
                board.stateChanged(code::natureTag, tags[i].tag, read[i].state,
                                   code::stateOccupied);
            }
            insertHeads(db, checkIn, read, *number, now);
            insertOpeningItems(ctx, tags, read, *number, now);
            if (charges.refresh) {
                charges(ctx);
                recomputeBillTotals(db, *number);
            }
            return true;
        },
        OnConflict::RetryOnce);
    if (done) board.tellBoard(ctx.board);
    return done;
}

}  // namespace lanxi::bills
