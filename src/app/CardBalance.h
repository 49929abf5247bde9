#pragma once

#include "db/Connection.h"
#include "db/Money.h"

#include <QString>
#include <optional>

namespace lanxi {

// A member's row as an action that moves stored-value money reads it: held for the rest of
// the writing transaction (a row lock on PostgreSQL; SQLite's transaction holds the write
// lock from its start), so the balance read is the balance the action changes.
struct HeldCard {
    QString name;              // 会员姓名, trimmed
    QString kind;              // 会员卡类型
    QString state;             // 当前状态
    double stored = 0;         // 储值卡余额 exactly as stored (0 when empty)
    double spent = 0;          // 累计消费金额 as stored
    bool earnsPoints = false;  // 消费积分: the card earns points
    Cents balance() const { return Cents(stored); }
};

// The member's row, held; nothing when there is no member with that number.
std::optional<HeldCard> holdCard(Connection& db, const QString& number);

// Writes the balance worked out in cents from the held row: `to`, only while the row still
// holds `stored` as read. The database never rounds or adds money itself, so unrounded
// doubles cannot build up. False (nothing written) when the row changed or is gone.
bool setCardBalance(Connection& db, const QString& number, double stored, Cents to);

// A credit put onto a stored-value card: the member's name (trimmed) and the balance before
// and after it.
struct CardCredit {
    QString name;
    Cents before;
    Cents after;
};
// Adds `credit` to the balance of the member's card as the balance stands now (whatever
// another station spent meanwhile), counted in whole cents in the one statement, and only
// while the card is a stored-value card whose balance is stored as whole cents (then the
// database's rounding and the cents rule agree). Nothing (nothing written) when the member is
// gone, the card is of another kind or its balance is not whole cents: holdCard and
// setCardBalance decide then. The row is held for the rest of the transaction.
std::optional<CardCredit> creditStoredCard(Connection& db, const QString& number, Cents credit);

// The recharge ratio r: 会员设置.折对比例 when 启用比例 is set, otherwise 1.
double rechargeRatio(Connection& db);

}  // namespace lanxi
