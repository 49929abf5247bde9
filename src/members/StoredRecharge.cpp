/*
 * Rebuilds the receipt of a past recharge from up to four tables. The recharge row gives member,
 * time and amounts; member and time lead to the settlement row with the receipt number; number and
 * member lead to the log entry with the balance. Each query therefore depends on the values read
 * before it.
 */
#include "members/StoredRecharge.h"

#include "db/ActionLog.h"
#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi {

std::optional<RechargeReceipt> storedRecharge(Connection& db, qint64 seq) {
    Query row(db, QStringLiteral("SELECT [会员编号], [会员姓名], [充值时间], [本次充值金额], "
                                 "[折兑后金额], [收款人] FROM [会员充值] WHERE [_seq]=:seq"));
    row.bind(QStringLiteral("seq"), seq);
    row.exec();
    if (!row.next()) return std::nullopt;
    RechargeReceipt r;
    r.memberNumber = row.text(QStringLiteral("会员编号"));
    r.memberName = row.text(QStringLiteral("会员姓名"));
    r.at = row.dateTime(QStringLiteral("充值时间"));
    r.paid = row.decimal(QStringLiteral("本次充值金额"));
    r.credited = row.decimal(QStringLiteral("折兑后金额"));
    r.cashier = row.text(QStringLiteral("收款人"));

    // A recharge writes the same time into both rows, which makes member and time the link between
    // them. If two settlement rows match, the one with the lowest [_seq] is taken.
    Query number(db,
                 QStringLiteral("SELECT [帐单号] FROM [结帐单] WHERE [会员编号]=:hybh AND "
                                "[收款时间]=:sksj AND [结帐状态]=:jzzt ORDER BY [_seq] LIMIT 1"));
    number.bind(QStringLiteral("hybh"), r.memberNumber)
        .bind(QStringLiteral("sksj"), r.at)
        .bind(QStringLiteral("jzzt"), code::recharge);
    number.exec();
    if (number.next()) r.receiptNumber = number.text(QStringLiteral("帐单号"));

    Query logged(db, QStringLiteral("SELECT [操作后] FROM [%1] WHERE [操作]=:cz AND [帐单号]=:zdh "
                                    "AND [会员编号]=:hybh ORDER BY [序号] DESC LIMIT 1")
                         .arg(actionlog::table));
    logged.bind(QStringLiteral("cz"), actionlog::act::memberRecharged)
        .bind(QStringLiteral("zdh"), r.receiptNumber)
        .bind(QStringLiteral("hybh"), r.memberNumber);
    logged.exec();
    // Without a receipt number the log row cannot be tied to this recharge, so the card's present
    // balance is used, which later spending may have changed.
    if (!r.receiptNumber.isEmpty() && logged.next()) {
        r.newBalance = logged.decimal(QStringLiteral("操作后"));
    } else {
        Query balance(db,
                      QStringLiteral("SELECT [储值卡余额] FROM [会员信息] WHERE [会员编号]=:hybh"));
        balance.bind(QStringLiteral("hybh"), r.memberNumber);
        balance.exec();
        if (balance.next()) r.newBalance = balance.decimal(QStringLiteral("储值卡余额"));
    }
    return r;
}

}  // namespace lanxi
