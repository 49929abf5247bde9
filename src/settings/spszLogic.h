#pragma once

#include "app/Context.h"

#include <QStringList>
#include <optional>

namespace lanxi::settings {

// One goods item as the item window edits it; numbers as typed.
struct GoodsItem {
    QString code;      // 项目编码, fixed once created
    QString category;  // 项目类别
    QString name;      // 项目名称
    QString unit;      // 单位
    double unitCost = 0;
    QString billing;            // 计费方式: "预设单价" or a tariff name
    double price = 0;           // 预设单价
    QString stock;              // opening 当前库存 (new items only)
    bool tracked = false;       // 进货标记 "是"
    bool exchangeable = false;  // 允许兑换
    QString points;             // 兑换积分; 0 when not exchangeable
};

// "预设单价" followed by every tariff name.
QStringList billingChoices(const Context& ctx);
QStringList categoryNames(const Context& ctx);
std::optional<GoodsItem> readGoodsItem(const Context& ctx, const QString& code);

// Saves a new item (with the opening stock's movement row when its stock is tracked) or
// changes one (its stock never). False when refused.
bool saveGoodsItem(const Context& ctx, const GoodsItem& item, bool isNew);

// "提成设置": whether the item's category is served by technicians; a category that is not
// ("不需要") is refused with "当前的消费项目不能设置项目提成！", an unknown one silently.
bool mayHaveCommission(const Context& ctx, const QString& code);

// Deletes an item after asking; refused while it is on an open bill, has commission rules
// or is a room's own row.
bool deleteGoodsItem(const Context& ctx, const QString& code);

}  // namespace lanxi::settings
