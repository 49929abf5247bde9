/*
 * Reads what the consumption detail window shows. One pair of functions builds the left-hand tree,
 * either from the hand tag kinds or from the occupied rooms; showTagDetail then computes total and
 * room for one tag and leaves ADOQ_xfmx open on its lines. An empty optional means there is
 * nothing to show.
 */
#include "bills/xfmxLogic.h"

#include "app/Place.h"
#include "bills/BillItems.h"
#include "bills/kfjLogic.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"

namespace lanxi::bills {

namespace {
QString countHeading(int n) {
    return QStringLiteral("在店宾客人数：") + QString::number(n) + QStringLiteral("个");
}
}  // namespace

// A selection that is not an occupied tag ends here with an empty optional, before the tree is
// built.
std::optional<DetailTree> prepareTagDetail(const Context& ctx, const QString& caption) {
    const std::optional<Place> ref = occupiedPlace(ctx, code::natureTag, caption, noTagForDetail);
    if (!ref) return std::nullopt;
    Connection& db = ctx.db();
    DetailTree tree;
    // Counts the unsettled rows of 顾客开单 directly; the figure is not derived from the tags listed
    // below.
    tree.heading = countHeading(
        Query::scalar(db, QStringLiteral("SELECT count(*) FROM [顾客开单] WHERE [结帐标志]=0"))
            .toInt());
    QStringList kinds;
    {
        // The kinds are read to the end into a list and the query goes out of scope, so no cursor
        // is open on them while the tags are read.
        Query q(db, QStringLiteral("SELECT [项目名称] FROM [房间类型] WHERE [项目性质]=:xz ORDER "
                                   "BY [编号]"));
        q.bind(QStringLiteral("xz"), code::natureTag);
        q.exec();
        while (q.next()) kinds << q.text(QStringLiteral("项目名称"));
    }
    // One statement serves all kinds: it is bound and executed again on each pass of the loop.
    Query tags(db, QStringLiteral("SELECT [编号] FROM [手牌房间] WHERE [性质]=:xz AND [名称]=:mc "
                                  "AND [状态]=:zt ORDER BY [编号]"));
    for (const QString& kind : kinds) {
        tags.bind(QStringLiteral("xz"), code::natureTag)
            .bind(QStringLiteral("mc"), kind)
            .bind(QStringLiteral("zt"), code::stateOccupied);
        tags.exec();
        QStringList numbers;
        while (tags.next()) numbers << tags.text(QStringLiteral("编号"));
        // A kind without occupied tags still gets its node, with an empty list.
        tree.nodes.push_back({kind + QStringLiteral("(手牌)"), numbers});
    }
    tree.select = ref->number;
    return tree;
}

std::optional<DetailTree> prepareRoomDetail(const Context& ctx, const QString& caption) {
    const std::optional<RoomGuests> guests = ListRoomGuests(ctx, caption);
    if (!guests) return std::nullopt;
    DetailTree tree;
    tree.heading = guests->heading;
    tree.nodes = guests->rooms;
    tree.select = guests->selectedRoom;
    return tree;
}

// The open bill is looked up first, so a tag without one returns before ADOQ_xfmx is touched.
// Total, room and lines are all selected by bill and tag together, which keeps them on the same
// set of rows.
std::optional<TagDetail> showTagDetail(const Context& ctx, const QString& tag) {
    Connection& db = ctx.db();
    const QString bill = openBillOf(db, tag);
    if (bill.isEmpty()) return std::nullopt;
    const QVariantMap key = {{QStringLiteral("zdh"), bill}, {QStringLiteral("sph"), tag}};
    TagDetail d;
    d.tag = tag;
    d.bill = bill;
    // coalesce turns the NULL that sum() gives over no rows into 0. The rounding removes the
    // residue of adding doubles, such as 0.1 + 0.2 giving 0.30000000000000004.
    d.total = roundCents(Query::scalar(db,
                                       QStringLiteral("SELECT coalesce(sum([消费金额]),0) FROM "
                                                      "[顾客消费] WHERE [帐单号]=:zdh AND "
                                                      "[手牌号]=:sph"),
                                       key)
                             .toDouble());
    d.room = QStringLiteral("无");
    {
        // The room the guest is in now: the latest room line (a guest who changed rooms
        // holds the earlier one's line too).
        Query q(db, QStringLiteral("SELECT [消费项目] FROM [顾客消费] WHERE [帐单号]=:zdh AND "
                                   "[手牌号]=:sph ORDER BY [编号] DESC"));
        q.bind(QStringLiteral("zdh"), bill).bind(QStringLiteral("sph"), tag);
        q.exec();
        while (q.next()) {
            const QString name = q.text(QStringLiteral("消费项目"));
            if (name.endsWith(code::itemRoomSuffix)) {
                d.room = name.chopped(code::itemRoomSuffix.size());
                break;
            }
        }
        // The break can leave rows unread, so the statement is ended before the dataset opens.
        q.raw().finish();
    }
    // Closed first, so that the new parameters take effect with the next open(). It is left open
    // on purpose: the caller's grid and print read from it.
    Dataset& lines = ctx.dm.ADOQ_xfmx;
    lines.close();
    lines.setParam(QStringLiteral("zdh"), bill);
    lines.setParam(QStringLiteral("sph"), tag);
    lines.open();
    return d;
}

// Compares whole numbers with the leaves only; the caption of a node is not accepted as a tag.
bool treeHasTag(const DetailTree& tree, const QString& tag) {
    for (const auto& [node, tags] : tree.nodes)
        if (tags.contains(tag)) return true;
    return false;
}

QString totalCaption(double total) {
    return QStringLiteral("消费合计：￥") + formatMoney(total);
}

QString roomCaption(const QString& room) {
    return QStringLiteral("所在包间：") + room;
}

}  // namespace lanxi::bills
