#pragma once

#include "app/Context.h"

namespace lanxi::settings {

// One goods category of 商品类别.
struct GoodsCategory {
    qint64 id = 0;              // 编号 of the row edited; 0 for a new one
    QString name;               // 商品类别, fixed once created
    bool needsService = false;  // "需要服务生": 是否需要服务生提供服务 = "需要"
};

// "基础类" and "服务类" cannot be deleted.
bool isSystemCategory(const QString& name);

bool saveCategory(const Context& ctx, const GoodsCategory& category, bool isNew);
// Deletes an empty category after asking; a category that still has goods, or that a room
// type stands for, is refused.
bool deleteCategory(const Context& ctx, qint64 id);

}  // namespace lanxi::settings
