#pragma once

#include "app/Context.h"

#include <QVector>

namespace lanxi::settings {

struct SchemeItem {
    QString code;      // 项目编码
    QString name;      // 项目名称
    double ratio = 1;  // 打折比例, 0 makes the item free
};

// A new discount scheme as the scheme window collects it.
struct SchemeDraft {
    QString name;                          // 方案名称
    double amount = 0;                     // 消费金额 from which it applies
    bool members = false, others = false;  // 会员方案 / 非会员方案
    QVector<SchemeItem> items;
};

// Adds a goods item with the typed ratio to the draft; false (with the operator told) for
// a blank or invalid ratio or an item already in it.
bool addSchemeItem(const Context& ctx, SchemeDraft& draft, const QString& code, const QString& name,
                   const QString& ratio);

// Saves the scheme and its items in one action.
bool saveScheme(const Context& ctx, const SchemeDraft& draft);

}  // namespace lanxi::settings
