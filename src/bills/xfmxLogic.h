#pragma once

#include "app/Context.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace lanxi::bills {

// The left side of the consumption detail window: a caption bar and a tree of nodes with
// their tags.
struct DetailTree {
    QString heading;  // "在店宾客人数：N个"
    QVector<std::pair<QString, QStringList>> nodes;
    QString select;  // the node to select and reveal
};

// The tag pop-up "消费明细": one node per hand tag kind ("<kind>(手牌)") with its occupied
// tags; nothing (after a message, or silently for a missing tag) when the selection is not
// an occupied tag.
std::optional<DetailTree> prepareTagDetail(const Context& ctx, const QString& caption);
// The room pop-up "房内宾客": one node per occupied room with its guests' tags.
std::optional<DetailTree> prepareRoomDetail(const Context& ctx, const QString& caption);

// The right side for one tag: its open bill's lines (ADOQ_xfmx opened), their total and the
// room it is in. Nothing when the tag has no open bill.
struct TagDetail {
    QString tag;
    QString bill;
    double total = 0;
    QString room;  // "无" when none
};
std::optional<TagDetail> showTagDetail(const Context& ctx, const QString& tag);

// Whether a typed tag number is a leaf of the tree.
bool treeHasTag(const DetailTree& tree, const QString& tag);

// The window's texts for a detail.
QString totalCaption(double total);        // "消费合计：￥" + total
QString roomCaption(const QString& room);  // "所在包间：" + room

inline const QString noTagForDetail = QStringLiteral("请选择手牌后查看消费明细！");

}  // namespace lanxi::bills
