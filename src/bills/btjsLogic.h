#pragma once

#include "app/Context.h"

namespace lanxi::bills {

// The merge window's two lists: 合并区1 (open tags, ADODS_hbq1) and 合并区2 (the tags
// chosen, ADODS_hbq2), private to this station.

// The main menu and tag pop-up "合并帐单": refills the open tags, empties the merge area
// and opens both lists.
void openMergeArea(const Context& ctx);
// The search: the open tags whose number contains the text (empty: all).
void filterMergeArea(const Context& ctx, const QString& text);
// "添加到合并区": moves the current open tag into the merge area. Returns the main tag
// after it (the added tag when there was none).
QString addToMergeArea(const Context& ctx, const QString& mainTag);
// "从合并区删除": moves the merge area's current tag back. Returns the main tag after it:
// the tag then current in the merge area, or empty.
QString removeFromMergeArea(const Context& ctx);
// Cancel or closing: the filter goes, both lists close; the working tables keep their rows.
void closeMergeArea(const Context& ctx);

// "确定": after the question, every tag of the merge area other than the main tag moves with
// its items and commissions onto the main tag's open bill. One action: a tag whose bill
// was settled or changed meanwhile rolls everything back with a message. True when merged.
bool MergeBills(const Context& ctx, const QString& mainTag);

namespace btjsText {
inline const QString emptyArea = QStringLiteral("合并区域不能为空！");
inline const QString confirm =
    QStringLiteral("合并后，主单将负责支付所有子单的消费款项！\n\n请确认，是否执行该操作？");
inline const QString mainClosed = QStringLiteral("主单手牌没有未结的帐单，不能合并！");
QString tagChanged(const QString& tag);
}  // namespace btjsText

}  // namespace lanxi::bills
