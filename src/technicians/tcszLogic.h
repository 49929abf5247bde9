#pragma once

#include "app/Context.h"

#include <QStringList>
#include <optional>

namespace lanxi::technicians {

// The goods item whose commission rules are edited.
struct RuleItem {
    QString code, category, name;
    double price = 0;
};
std::optional<RuleItem> readRuleItem(const Context& ctx, const QString& code);

// Opening the rules window for an item: its current rules into 临时提成设置 (the list).
void LoadItemRules(const Context& ctx, const QString& code);

// "添加": a rule for a technician type, replacing the list's rule of that type. Empty rates
// count as 0; a share above 1 or an unreadable rate is refused. False after telling the
// operator why (what names the field to correct).
enum class RuleField { None, Type, Rotation, Request };
RuleField AddRule(const Context& ctx, const QString& type, const QString& rotation,
                  const QString& request, bool share);
// "删除": the list's row with this stored-order key.
void DeleteRule(const Context& ctx, qint64 seq);

// "确定": replaces the item's rules (or, for the whole category, every item's of the category)
// with the list, in one action. An empty list asks first. True when saved.
bool SaveRules(const Context& ctx, const RuleItem& item, bool wholeCategory);

inline const QString emptyRulesQuestion =
    QStringLiteral("提成设置列表为空，确定要删除此项目的全部提成设置吗？");

}  // namespace lanxi::technicians
