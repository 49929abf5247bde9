#include "VenueGenerator.h"

#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <memory>
#include <random>

namespace lanxi {

namespace {
QString s(const char* t) {
    return QString::fromUtf8(t);
}

struct Goods {
    QString name;
    double price;
    bool service;
};

// Rows of one table written many at a time: one multi-row INSERT per `perStatement` rows,
// so a server is not paid a round trip per row.
class Batch {
public:
    Batch(Connection& c, const QString& table, const QStringList& columns, int perStatement = 100)
        : m_c(c), m_table(table), m_columns(columns), m_per(perStatement) {
        for (int r = 0; r < m_per; ++r)
            for (int k = 0; k < m_columns.size(); ++k)
                m_names << QStringLiteral(":p%1_%2").arg(r).arg(k);
    }

    void add(QVariantList row) {
        m_rows.push_back(std::move(row));
        if (m_rows.size() == m_per) flush();
    }

    void flush() {
        if (m_rows.isEmpty()) return;
        const bool full = m_rows.size() == m_per;
        std::unique_ptr<Query> partial;
        Query* q = nullptr;
        if (full) {
            if (!m_full) m_full = std::make_unique<Query>(m_c, statement(m_per));
            q = m_full.get();
        } else {
            partial = std::make_unique<Query>(m_c, statement(int(m_rows.size())));
            q = partial.get();
        }
        const int width = int(m_columns.size());
        for (int r = 0; r < m_rows.size(); ++r)
            for (int k = 0; k < width; ++k) q->bind(m_names[r * width + k], m_rows[r][k]);
        q->exec();
        m_rows.clear();
    }

private:
    QString statement(int rows) const {
        QStringList cols, values;
        for (const QString& c : m_columns) cols << QLatin1Char('[') + c + QLatin1Char(']');
        for (int r = 0; r < rows; ++r) {
            QStringList p;
            for (int k = 0; k < m_columns.size(); ++k) p << m_names[r * m_columns.size() + k];
            values << QLatin1Char('(') + p.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return QStringLiteral("INSERT INTO [%1] (%2) VALUES %3")
            .arg(m_table, cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
    }

    Connection& m_c;
    QString m_table;
    QStringList m_columns;
    int m_per;
    QStringList m_names;  // ":p<row>_<column>"
    QVector<QVariantList> m_rows;
    std::unique_ptr<Query> m_full;
};

QStringList columns(const char* list) {
    return s(list).split(QLatin1Char(','));
}

QString memberNo(int m) {
    return QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0'));
}
}  // namespace

void generateVenue(Connection& c, int days, const QDate& until, int billsPerDay) {
    std::mt19937 rng(20261220);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QVector<Goods> goods = {{s("足疗"), 68, true},     {s("泰式足疗"), 98, true},
                                  {s("中式按摩"), 88, true}, {s("精油按摩"), 168, true},
                                  {s("修脚"), 38, true},     {s("矿泉水"), 5, false},
                                  {s("可乐"), 6, false},     {s("红茶"), 18, false},
                                  {s("果盘"), 38, false},    {s("瓜子"), 10, false}};
    const QStringList techs = {s("01"), s("02"), s("03"), s("04"), s("05"), s("06")};
    const QStringList operators = {code::superUser, s("收银甲"), s("收银乙")};
    const int members = 2000;

    Batch bill(c, s("顾客开单"),
               columns("帐单号,手牌号,押金金额,消费金额,进店日期,进店时间,备注,结帐标志"));
    Batch settle(c, s("结帐单"),
                 columns("帐单号,手牌号,押金,消费金额,优惠金额,实收金额,签单/抹零,签单人,收款方式,"
                         "现金,储值卡,代金券,信用卡,收款日期,收款时间,进店时间,收款人,结帐状态,"
                         "信用卡号,会员编号,结帐备注"));
    Batch status(c, s("结帐状态"),
                 columns("会员编号,会员姓名,帐单号,手牌号,已收押金,消费金额,优惠金额,实收金额,"
                         "储值卡消费,结算时间,结算状态"));
    Batch item(c, s("结帐清单"),
               columns("帐单号,手牌号,消费项目,项目单价,打折比例,消费数量,应收金额,入帐时间,"
                       "消费结束时间,记帐人,服务生"));
    Batch commission(c, s("员工提成"),
                     columns("标记编号,技师编号,技师姓名,服务项目,服务时间,帐单号,手牌号,数量,"
                             "消费金额,打折比例,提成比例,提成类别,提成类型"));
    Batch member(
        c, s("会员信息"),
        columns("会员编号,会员姓名,性别,会员卡类型,储值卡余额,储值卡打折,会员等级,当前积分,"
                "消费积分,累计消费金额,密码,生日,电话,登记日期,当前状态,永久会员,有效日期,"
                "备注,照片"));
    Batch recharge(c, s("会员充值"),
                   columns("会员编号,会员姓名,充值时间,本次充值金额,折兑后金额,收款人"));

    const QDate first = until.addDays(-days);
    {
        Transaction t(c);
        for (int m = 1; m <= members; ++m)
            member.add({memberNo(m), QStringLiteral("会员%1").arg(m), m % 2 ? s("女") : s("男"),
                        m % 3 ? code::cardStored : code::cardDiscount, double(pick(2000)), false,
                        s("普通会员"), 0, true, 0.0, QString(),
                        QDate(1970 + m % 35, 1 + m % 12, 1 + m % 28),
                        QStringLiteral("139%1").arg(m, 8, 10, QLatin1Char('0')), first,
                        code::memberUsable, true, first, QString(), QString()});
        member.flush();
        t.commit();
    }

    qint64 itemKey = 1;
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        const QString ymd = formatCompactDate(day);
        Transaction t(c);
        for (int b = 1; b <= billsPerDay; ++b) {
            const QString seq = QStringLiteral("%1").arg(b, 4, 10, QLatin1Char('0'));
            const QString kd = code::billPrefix + ymd + seq;
            const QString zd = code::settlementPrefix + ymd + seq;
            const QString tag = QString::number(101 + pick(25));
            const QDateTime in(day, QTime(10, 0).addSecs(pick(13 * 3600)));
            const QDateTime out = in.addSecs(1800 + pick(3 * 3600));
            const QString op = operators[pick(int(operators.size()))];
            const bool isMember = pick(4) == 0;
            const QString mno = isMember ? memberNo(1 + pick(members)) : code::none;
            double total = 0;
            const int n = 2 + pick(3);
            for (int i = 0; i < n; ++i) {
                const Goods& g = goods[pick(int(goods.size()))];
                const int qty = g.service ? 1 : 1 + pick(3);
                const double amount = roundCents(g.price * qty);
                total += amount;
                const QString tech = g.service ? techs[pick(int(techs.size()))] : code::none;
                const QDateTime booked = in.addSecs(60 * i);
                item.add(
                    {zd, tag, g.name, g.price, 1.0, double(qty), amount, booked, out, op, tech});
                if (g.service)
                    commission.add({itemKey, tech, QStringLiteral("技师%1").arg(tech), g.name,
                                    booked, kd, tag, 1.0, g.price, 1.0, 10.0, 1,
                                    pick(3) ? s("轮单") : s("点单")});
                ++itemKey;
            }
            const double discount = isMember ? roundCents(total * 0.05) : 0.0;
            const double due = total - discount;
            const bool card = isMember && pick(2);
            bill.add({kd, tag, 0.0, total, day, in, code::none, true});
            settle.add({zd,
                        tag,
                        0.0,
                        total,
                        discount,
                        due,
                        0.0,
                        code::none,
                        card ? code::payCard : code::payCash,
                        card ? 0.0 : due,
                        card ? due : 0.0,
                        0.0,
                        0.0,
                        day,
                        out,
                        in,
                        op,
                        code::settled,
                        code::none,
                        mno,
                        code::none});
            status.add({mno, isMember ? QStringLiteral("会员") : code::none, zd, tag, 0.0, total,
                        discount, due, card ? due : 0.0, out, code::settled});
        }
        for (int r = 0; r < 10; ++r) {
            const int m = 1 + pick(members);
            const double paid = double(100 * (1 + pick(10)));
            recharge.add({memberNo(m), QStringLiteral("会员%1").arg(m),
                          QDateTime(day, QTime(12, 0).addSecs(60 * r)), paid, paid, operators[0]});
        }
        for (Batch* batch : {&bill, &settle, &status, &item, &commission, &recharge})
            batch->flush();
        t.commit();
    }
}

}  // namespace lanxi
