#pragma once

#include "app/Context.h"

#include <QStringList>
#include <optional>

namespace lanxi::bills {

// The booked row "转单" moves, as the transfer window shows it.
struct TransferSource {
    qint64 itemId = 0;
    QString bill;
    QString tag;  // 当前手牌
    QString name;
    double quantity = 0;
    double amount = 0;
};

// "转单" on the bill grid's row (its 编号; 0 for an empty grid). Nothing (after a message)
// for a room charge, a minimum charge, a return row or a row that has returns.
std::optional<TransferSource> prepareTransfer(const Context& ctx, qint64 itemId);

// The target list: every occupied hand tag, in the order read.
QStringList transferTargets(const Context& ctx);

// The target as chosen: false (after a message) for none or the current tag.
bool targetAccepted(const Context& ctx, const TransferSource& source, const QString& target);

// Moves the row, its commission and its technician to the target's open bill and tag, and
// recomputes both tags' totals: one action, rolled back with a message when the row, its
// bill or the target's bill changed meanwhile.
bool TransferItem(const Context& ctx, const TransferSource& source, const QString& target);

namespace xfzdText {
inline const QString notTransferable = QStringLiteral("此消费项目不能转单！");
inline const QString returned = QStringLiteral("执行过退单操作的项目不能转单！");
inline const QString noTarget = QStringLiteral("目标手牌不能为空！");
inline const QString sameTarget = QStringLiteral("目标手牌不能和当前手牌相同！");
inline const QString askTicket = QStringLiteral("您需要打印转单项目清单吗？");
inline const QString sourceSettled = QStringLiteral("当前手牌的帐单已经结帐，不能转单！");
inline const QString targetClosed = QStringLiteral("目标手牌没有未结的帐单，不能转单！");
inline const QString gone = QStringLiteral("此消费项目已经变动，请重新选择后转单！");
}  // namespace xfzdText

}  // namespace lanxi::bills
