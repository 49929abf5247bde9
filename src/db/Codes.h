/*
 * Names the fixed texts that the database holds for states, kinds, item names and number prefixes,
 * so that code compares and writes one spelling. The texts are data: changing one here leaves rows
 * already stored with the old text unmatched. Some constants share a text, so its meaning depends
 * on the column it stands in.
 */
#pragma once

#include <QString>

// The coded values stored in the database.
namespace lanxi::code {

inline const QString superUser = QStringLiteral("超级用户");
inline const QString none = QStringLiteral("*");

// 手牌房间.状态 and the board picture of each state (0..3).
inline const QString stateFree = QStringLiteral("可供");
inline const QString stateOccupied = QStringLiteral("占用");
inline const QString stateReserved = QStringLiteral("预订");
inline const QString stateDisabled = QStringLiteral("停用");

// 性质 / 项目性质.
inline const QString natureTag = QStringLiteral("手牌");
inline const QString natureRoom = QStringLiteral("包间");

// 计费方式.
inline const QString billPreset = QStringLiteral("预设单价");
inline const QString billNone = QStringLiteral("不计费");
inline const QString billStopped = QStringLiteral("停止计费");
inline const QString billFullDay = QStringLiteral("按全天计费");

// 商品信息.进货标记 of a stocked article.
inline const QString stocked = QStringLiteral("是");

// Reserved item names.
inline const QString itemTagCharge = QStringLiteral("包间费");
// Same text as natureRoom. The charge name above contains it but does not end with it, so an
// ending test and a contains test give different answers.
inline const QString itemRoomSuffix = QStringLiteral("包间");
inline const QString itemMinimum = QStringLiteral("最低消费");
inline const QString itemOverCapacity = QStringLiteral("超员费");
// Begins with the whole of itemMinimum, so only a full comparison tells the two items apart.
inline const QString itemMinimumTopUp = QStringLiteral("最低消费补差");
inline const QString suffixReturned = QStringLiteral("(退)");
// The brackets are the half-width ones; a name typed with full-width brackets does not match.
inline const QString suffixFree = QStringLiteral("(赠)");

// Settlement states.
inline const QString settled = QStringLiteral("已结帐");
inline const QString hung = QStringLiteral("挂帐");
inline const QString freeOfCharge = QStringLiteral("免费");
// This text and the two above are also action names in the action log, defined there separately.
inline const QString voided = QStringLiteral("退单");
inline const QString recharge = QStringLiteral("充值卡充值");

// Payment kinds.
inline const QString payCash = QStringLiteral("现金");
inline const QString payCard = QStringLiteral("储值卡");
inline const QString payVoucher = QStringLiteral("代金券");
inline const QString payCredit = QStringLiteral("信用卡");
inline const QString payCombined = QStringLiteral("联合");

// Member card kinds and states.
inline const QString cardDiscount = QStringLiteral("折扣卡");
// Same text as payCard: here a kind of card, there a way of paying.
inline const QString cardStored = QStringLiteral("储值卡");
inline const QString memberUsable = QStringLiteral("可用");
// Same text as stateDisabled, but for a member card.
inline const QString memberBlocked = QStringLiteral("停用");

// Technician states.
inline const QString techIdle = QStringLiteral("闲");
inline const QString techBusy = QStringLiteral("忙");
inline const QString techOff = QStringLiteral("停工");

// Reservation states.
inline const QString reservationActive = QStringLiteral("是");
// The active and ended pair is a plain yes and no; the yes is the same text as stocked.
inline const QString reservationEnded = QStringLiteral("否");

// Bill number prefixes.
inline const QString billPrefix = QStringLiteral("KD");
inline const QString settlementPrefix = QStringLiteral("ZD");

}  // namespace lanxi::code
