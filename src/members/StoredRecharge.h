#pragma once

// A recharge read back from its stored rows, for "重打小票" on the member window's page
// "储值卡充值记录".

#include "db/Connection.h"
#include "members/hyczLogic.h"

#include <optional>

namespace lanxi {

// The recharge of one row of [会员充值] (its [_seq]) as its receipt printed it: the receipt's
// number is its settlement row's (the same member and time); 卡内总金额 is the balance the
// log recorded after the recharge, or the card's balance now when the log has no such row.
// Nothing when the row is gone.
std::optional<RechargeReceipt> storedRecharge(Connection& db, qint64 seq);

namespace hyczText {
inline const QString chooseRecharge = QStringLiteral("请先选择要重打小票的充值记录！");
inline const QString rechargeGone = QStringLiteral("此充值记录已经不存在，不能重打小票！");
}  // namespace hyczText

}  // namespace lanxi
