/*
 * Moves stored-value money on 会员信息 by two routes. creditStoredCard does it in a single UPDATE;
 * when that matches no row, holdCard reads the member and setCardBalance writes the new balance,
 * with HeldCard::stored passed back as the value the row must still hold. holdCard and
 * creditStoredCard assert an open transaction.
 */
#include "app/CardBalance.h"

#include "db/Codes.h"
#include "db/Query.h"

namespace lanxi {

std::optional<HeldCard> holdCard(Connection& db, const QString& number) {
    Q_ASSERT(db.transactionDepth() > 0);
    Query q(db,
            QStringLiteral("SELECT [会员姓名], [会员卡类型], [当前状态], [储值卡余额], "
                           "[累计消费金额], [消费积分] FROM [会员信息] WHERE [会员编号]=:hybh") +
                db.dialect().forUpdate());
    q.bind(QStringLiteral("hybh"), number);
    q.exec();
    if (!q.next()) return std::nullopt;
    HeldCard card{
        q.text(QStringLiteral("会员姓名")).trimmed(), q.text(QStringLiteral("会员卡类型")),
        q.text(QStringLiteral("当前状态")),           q.decimal(QStringLiteral("储值卡余额")),
        q.decimal(QStringLiteral("累计消费金额")),    q.integer(QStringLiteral("消费积分")) != 0};
    while (q.next()) {
    }
    return card;
}

std::optional<CardCredit> creditStoredCard(Connection& db, const QString& number, Cents credit) {
    Q_ASSERT(db.transactionDepth() > 0);
    // A stored 12.34 with a credit of 500 cents becomes (1234 + 500) / 100.0 = 17.34. A stored
    // 12.345 differs from its value rounded to cents, so the WHERE leaves that row alone.
    Query q(db,
            QStringLiteral("UPDATE [会员信息] SET [储值卡余额]=(ROUND(COALESCE([储值卡余额], "
                           "0) * 100) + :je) / 100.0 WHERE [会员编号]=:hybh AND "
                           "[会员卡类型]=:lx AND ROUND(COALESCE([储值卡余额], 0) * 100) / "
                           "100.0=COALESCE([储值卡余额], 0) RETURNING [会员姓名], [储值卡余额]"));
    q.bind(QStringLiteral("je"), credit.count())
        .bind(QStringLiteral("hybh"), number)
        .bind(QStringLiteral("lx"), code::cardStored);
    q.exec();
    if (!q.next()) return std::nullopt;
    CardCredit c{q.value(0).toString().trimmed(), {}, Cents(q.value(1).toDouble())};
    // RETURNING gives only the new balance, so the old one is worked back from it in cents.
    c.before = c.after - credit;
    while (q.next()) {
    }
    return c;
}

double rechargeRatio(Connection& db) {
    Query q(db, QStringLiteral("SELECT [启用比例], [折对比例] FROM [会员设置] ORDER BY [_seq]"));
    q.exec();
    double ratio = 1;
    // Only the first row by _seq counts; with no row the ratio stays 1.
    if (q.next() && q.yesNo(QStringLiteral("启用比例")))
        ratio = q.decimal(QStringLiteral("折对比例"));
    while (q.next()) {
    }
    return ratio;
}

bool setCardBalance(Connection& db, const QString& number, double stored, Cents to) {
    Query q(db, QStringLiteral("UPDATE [会员信息] SET [储值卡余额]=:ye WHERE [会员编号]=:hybh "
                               "AND coalesce([储值卡余额],0)=:old"));
    q.bind(QStringLiteral("ye"), to.yuan())
        .bind(QStringLiteral("hybh"), number)
        .bind(QStringLiteral("old"), stored);
    // An empty balance matches a `stored` of 0, the value holdCard reports for it.
    return q.exec() == 1;
}

}  // namespace lanxi
