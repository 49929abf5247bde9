#include "VenueGenerator.h"

#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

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

    Query bill(
        c, s("INSERT INTO [顾客开单] "
             "([帐单号],[手牌号],[押金金额],[消费金额],[进店日期],[进店时间],[备注],[结帐标志]) "
             "VALUES (:zdh,:sph,:yj,:xf,:rq,:sj,'*',1)"));
    Query settle(
        c, s("INSERT INTO [结帐单] "
             "([帐单号],[手牌号],[押金],[消费金额],[优惠金额],[实收金额],[签单/抹零],[签单人],"
             "[收款方式],[现金],[储值卡],[代金券],[信用卡],[收款日期],[收款时间],[进店时间],["
             "收款人],[结帐状态],"
             "[信用卡号],[会员编号],[结帐备注]) VALUES "
             "(:zdh,:sph,0,:xf,:yh,:ss,0,'*',:fs,:xj,:cz,0,0,:rq,:sj,:jd,"
             ":skr,:zt,'*',:hy,'*')"));
    Query status(c, s("INSERT INTO [结帐状态] "
                      "([会员编号],[会员姓名],[帐单号],[手牌号],[已收押金],[消费金额],[优惠金额],"
                      "[实收金额],[储值卡消费],[结算时间],[结算状态]) VALUES "
                      "(:hy,:xm,:zdh,:sph,0,:xf,:yh,:ss,:cz,:sj,:zt)"));
    Query item(c, s("INSERT INTO [结帐清单] "
                    "([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],[消费数量],[应收金额],"
                    "[入帐时间],[消费结束时间],[记帐人],[服务生]) VALUES "
                    "(:zdh,:sph,:xm,:dj,1,:sl,:je,:rz,:js,:jzr,:fws)"));
    Query commission(c,
                     s("INSERT INTO [员工提成] "
                       "([标记编号],[技师编号],[技师姓名],[服务项目],[服务时间],[帐单号],[手牌号],"
                       "[数量],[消费金额],[打折比例],[提成比例],[提成类别],[提成类型]) "
                       "VALUES (:bj,:js,:jm,:xm,:sj,:zdh,:sph,1,:je,1,10,1,:lx)"));
    Query member(
        c, s("INSERT INTO [会员信息] "
             "([会员编号],[会员姓名],[性别],[会员卡类型],[储值卡余额],[储值卡打折],[会员等级],"
             "[当前积分],[消费积分],[累计消费金额],[密码],[生日],[电话],[登记日期],[当前状态],["
             "永久会员],[有效日期],"
             "[备注],[照片]) VALUES "
             "(:bh,:xm,:xb,:lx,:ye,0,'普通会员',0,1,0,'',:sr,:dh,:dj,'可用',1,:dj,'','')"));
    Query rechargeRow(c,
                      s("INSERT INTO [会员充值] "
                        "([会员编号],[会员姓名],[充值时间],[本次充值金额],[折兑后金额],[收款人]) "
                        "VALUES (:bh,:xm,:sj,:je,:je,:skr)"));

    const QDate first = until.addDays(-days);
    {
        Transaction t(c);
        for (int m = 1; m <= members; ++m) {
            member.bind(s("bh"), QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0')))
                .bind(s("xm"), QStringLiteral("会员%1").arg(m))
                .bind(s("xb"), m % 2 ? s("女") : s("男"))
                .bind(s("lx"), m % 3 ? code::cardStored : code::cardDiscount)
                .bind(s("ye"), double(pick(2000)))
                .bind(s("sr"), QDate(1970 + m % 35, 1 + m % 12, 1 + m % 28))
                .bind(s("dh"), QStringLiteral("139%1").arg(m, 8, 10, QLatin1Char('0')))
                .bind(s("dj"), first);
            member.exec();
        }
        t.commit();
    }

    qint64 itemKey = 1;
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        const QString ymd = formatCompactDate(day);
        Transaction t(c);
        for (int b = 1; b <= billsPerDay; ++b) {
            const QString kd =
                code::billPrefix + ymd + QStringLiteral("%1").arg(b, 4, 10, QLatin1Char('0'));
            const QString zd =
                code::settlementPrefix + ymd + QStringLiteral("%1").arg(b, 4, 10, QLatin1Char('0'));
            const QString tag = QString::number(101 + pick(25));
            const QDateTime in(day, QTime(10, 0).addSecs(pick(13 * 3600)));
            const QDateTime out = in.addSecs(1800 + pick(3 * 3600));
            const QString op = operators[pick(operators.size())];
            const bool isMember = pick(4) == 0;
            const QString mno =
                isMember ? QStringLiteral("M%1").arg(1 + pick(members), 5, 10, QLatin1Char('0'))
                         : code::none;
            double total = 0;
            const int n = 2 + pick(3);
            for (int i = 0; i < n; ++i) {
                const Goods& g = goods[pick(goods.size())];
                const int qty = g.service ? 1 : 1 + pick(3);
                const double amount = roundCents(g.price * qty);
                total += amount;
                const QString tech = g.service ? techs[pick(techs.size())] : code::none;
                item.bind(s("zdh"), zd)
                    .bind(s("sph"), tag)
                    .bind(s("xm"), g.name)
                    .bind(s("dj"), g.price)
                    .bind(s("sl"), double(qty))
                    .bind(s("je"), amount)
                    .bind(s("rz"), in.addSecs(60 * i))
                    .bind(s("js"), out)
                    .bind(s("jzr"), op)
                    .bind(s("fws"), tech);
                item.exec();
                if (g.service) {
                    commission.bind(s("bj"), itemKey)
                        .bind(s("js"), tech)
                        .bind(s("jm"), QStringLiteral("技师%1").arg(tech))
                        .bind(s("xm"), g.name)
                        .bind(s("sj"), in.addSecs(60 * i))
                        .bind(s("zdh"), kd)
                        .bind(s("sph"), tag)
                        .bind(s("je"), g.price)
                        .bind(s("lx"), pick(3) ? s("轮单") : s("点单"));
                    commission.exec();
                }
                ++itemKey;
            }
            const double discount = isMember ? roundCents(total * 0.05) : 0.0;
            const double due = total - discount;
            const bool card = isMember && pick(2);
            bill.bind(s("zdh"), kd)
                .bind(s("sph"), tag)
                .bind(s("yj"), 0.0)
                .bind(s("xf"), total)
                .bind(s("rq"), day)
                .bind(s("sj"), in);
            bill.exec();
            settle.bind(s("zdh"), zd)
                .bind(s("sph"), tag)
                .bind(s("xf"), total)
                .bind(s("yh"), discount)
                .bind(s("ss"), due)
                .bind(s("fs"), card ? code::payCard : code::payCash)
                .bind(s("xj"), card ? 0.0 : due)
                .bind(s("cz"), card ? due : 0.0)
                .bind(s("rq"), day)
                .bind(s("sj"), out)
                .bind(s("jd"), in)
                .bind(s("skr"), op)
                .bind(s("zt"), code::settled)
                .bind(s("hy"), mno);
            settle.exec();
            status.bind(s("hy"), mno)
                .bind(s("xm"), isMember ? QStringLiteral("会员") : code::none)
                .bind(s("zdh"), zd)
                .bind(s("sph"), tag)
                .bind(s("xf"), total)
                .bind(s("yh"), discount)
                .bind(s("ss"), due)
                .bind(s("cz"), card ? due : 0.0)
                .bind(s("sj"), out)
                .bind(s("zt"), code::settled);
            status.exec();
        }
        for (int r = 0; r < 10; ++r) {
            const int m = 1 + pick(members);
            rechargeRow.bind(s("bh"), QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0')))
                .bind(s("xm"), QStringLiteral("会员%1").arg(m))
                .bind(s("sj"), QDateTime(day, QTime(12, 0).addSecs(60 * r)))
                .bind(s("je"), double(100 * (1 + pick(10))))
                .bind(s("skr"), operators[0]);
            rechargeRow.exec();
        }
        t.commit();
    }
}

}  // namespace lanxi
