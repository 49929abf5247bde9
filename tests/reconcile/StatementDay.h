#pragma once

#include "TestDb.h"
#include "Text.h"

#include "db/Query.h"

#include <QByteArray>
#include <QString>

namespace lanxi::test {

// One day of WeChat Pay at the counter and the provider's statement of it, with one case of
// each outcome: matched by the transaction number the cashier typed (five minutes apart), by
// amount within the window (a payment at the day's first second, one by its payment code),
// an amount that differs, a payment on each side only (four minutes apart: out of the
// window), an amount the file garbles. The day before, another way and the next day's first
// second stay out.
inline void writeStatementDay(Connection& db) {
    const char* rows[] = {
        "'JZ0','微信支付',20,'X0',0.12,'2026-12-20 00:00:00'",
        "'JZ1','微信支付',100,'4200000001',0.6,'2026-12-20 10:00:00'",
        "'JZ2','微信支付',50,'134567890123456789',0.3,'2026-12-20 11:00:00'",
        "'JZ3','微信支付',80,'4200000003',0.48,'2026-12-20 12:00:00'",
        "'JZ4','微信支付',60,'134500000000000004',0.36,'2026-12-20 13:00:00'",
        "'JZ5','微信支付',20,'X5',0.12,'2026-12-19 23:59:30'",
        "'JZ6','支付宝',50,'X6',0,'2026-12-20 11:02:00'",
        "'JZ7','微信支付',60,'X7',0.36,'2026-12-21 00:00:00'",
    };
    for (const char* r : rows)
        db.run(s("INSERT INTO [结帐收款] ([帐单号],[支付方式],[金额],[参考号],[手续费],[收款时间]) "
                 "VALUES (") +
               QString::fromUtf8(r) + s(")"));
}

inline const QString statementText = QStringLiteral(
    "交易时间,公众账号ID,商户号,微信订单号,商户订单号,交易状态,订单金额,手续费,费率\r\n"
    "`2026-12-20 00:01:00,`wx01,`1900,`4200000000,`S0,`SUCCESS,`20.00,`0.12,`0.60%\r\n"
    "`2026-12-20 10:05:00,`wx01,`1900,`4200000001,`S1,`SUCCESS,`100.00,`0.60,`0.60%\r\n"
    "`2026-12-20 11:02:30,`wx01,`1900,`4200000002,`S2,`SUCCESS,`50.00,`0.30,`0.60%\r\n"
    "`2026-12-20 12:00:20,`wx01,`1900,`4200000003,`S3,`SUCCESS,`88.00,`0.53,`0.60%\r\n"
    "`2026-12-20 13:04:00,`wx01,`1900,`4200000004,`S4,`SUCCESS,`60.00,`0.36,`0.60%\r\n"
    "`2026-12-20 14:00:00,`wx01,`1900,`4200000005,`S5,`SUCCESS,`5O.00,`0.30,`0.60%\r\n"
    "总交易单数,应结订单总金额,退款总金额,手续费总金额\r\n");

}  // namespace lanxi::test
