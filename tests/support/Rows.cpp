/*
 * Writes rows straight into the bill, consumption and member tables by building an SQL text and a
 * map of named values, which one shared helper binds and executes. Nothing here opens a
 * transaction or derives amounts, so a test gets just the figures it passes in.
 */
#include "Rows.h"

#include "db/Query.h"

#include <QStringList>

namespace lanxi::test {

namespace {
// Binding goes by name, so the map's key order need not follow the order of the placeholders.
void run(Connection& db, const QString& sql, const QVariantMap& params) {
    Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
}
}  // namespace

// With opened at 00:30 on the 21st and day set to the 20th, 进店日期 gets the 20th while 进店时间 keeps
// the 21st.
void openTag(Connection& db, const OpenTag& t) {
    run(db,
        QStringLiteral("INSERT INTO [顾客开单] ([帐单号],[手牌号],[押金金额],[消费金额],"
                       "[进店日期],[进店时间],[备注],[结帐标志]) "
                       "VALUES (:zdh,:sph,:yj,0,:rq,:sj,'*',0)"),
        {{QStringLiteral("zdh"), t.bill},
         {QStringLiteral("sph"), t.tag},
         {QStringLiteral("yj"), t.deposit},
         {QStringLiteral("rq"), t.day.isNull() ? t.opened.date() : t.day},
         {QStringLiteral("sj"), t.opened}});
    run(db, QStringLiteral("UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]=:bh"),
        {{QStringLiteral("bh"), t.tag}});
}

// The amount is stored as given: price 10 and quantity 2 with amount left out books 0, not 20.
qint64 addItem(Connection& db, const BookedItem& i) {
    run(db,
        QStringLiteral("INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],"
                       "[打折比例],[消费数量],[消费金额],[消费时间],[服务生],[记帐人],"
                       "[计费方式]) "
                       "VALUES (:zdh,:sph,:xm,:dj,1,:sl,:je,:sj,:fws,'超级用户',:jf)"),
        {{QStringLiteral("zdh"), i.bill},
         {QStringLiteral("sph"), i.tag},
         {QStringLiteral("xm"), i.item},
         {QStringLiteral("dj"), i.price},
         {QStringLiteral("sl"), i.quantity},
         {QStringLiteral("je"), i.amount},
         {QStringLiteral("sj"), i.at},
         {QStringLiteral("fws"), i.attendant},
         {QStringLiteral("jf"), i.method}});
    // The insert names no 编号, so the new row's number is read back as the highest one; this holds
    // while numbers ascend and no other connection adds rows in between.
    return Query::scalar(db, QStringLiteral("SELECT max([编号]) FROM [顾客消费]")).toLongLong();
}

// Placeholders are numbered by the values gathered so far, so two columns give :c0 and :c1 and
// column names never have to serve as parameter names.
void addMember(Connection& db, const QVariantMap& columns) {
    QStringList names, params;
    QVariantMap values;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const QString param = QStringLiteral("c%1").arg(values.size());
        names << QLatin1Char('[') + it.key() + QLatin1Char(']');
        params << QLatin1Char(':') + param;
        values.insert(param, it.value());
    }
    run(db,
        QStringLiteral("INSERT INTO [会员信息] (%1) VALUES (%2)")
            .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
        values);
}

}  // namespace lanxi::test
