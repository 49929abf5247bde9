#include "app/CardBalance.h"

#include "db/Query.h"

namespace lanxi {

std::optional<HeldCard> holdCard(Connection& db, const QString& number) {
    Q_ASSERT(db.transactionDepth() > 0);
    Query q(db, QStringLiteral("SELECT [会员姓名], [会员卡类型], [当前状态], [储值卡余额], "
                               "[累计消费金额], [消费积分] FROM [会员信息] WHERE [会员编号]=:hybh") +
                    db.dialect().forUpdate());
    q.bind(QStringLiteral("hybh"), number);
    q.exec();
    if (!q.next()) return std::nullopt;
    HeldCard card{q.text(QStringLiteral("会员姓名")).trimmed(),
                  q.text(QStringLiteral("会员卡类型")), q.text(QStringLiteral("当前状态")),
                  q.decimal(QStringLiteral("储值卡余额")),
                  q.decimal(QStringLiteral("累计消费金额")),
                  q.integer(QStringLiteral("消费积分")) != 0};
    while (q.next()) {
    }
    return card;
}

double rechargeRatio(Connection& db) {
    Query q(db, QStringLiteral("SELECT [启用比例], [折对比例] FROM [会员设置] ORDER BY [_seq]"));
    q.exec();
    double ratio = 1;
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
    return q.exec() == 1;
}

}  // namespace lanxi
