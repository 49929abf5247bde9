#include "VenueGenerator.h"
#include "db/Password.h"

#include "db/Codes.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

namespace lanxi {

namespace {
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// A service is sold once per line, with a technician and a commission row. Other goods sell one to
// three at a time and can be sent back or given free.
struct Goods {
    QString name;
    double price;
    bool service;
};

// Rows of one table written many at a time: one multi-row INSERT per `perStatement` rows,
// so a server is not paid a round trip per row.
class Batch {
public:
    // The placeholder names for a full batch are built once, row by row. With 8 columns, row 2
    // column 3 sits at index 2 * 8 + 3 = 19 and reads ":p2_3". A larger perStatement multiplies
    // the bound values, which engines limit: the 21-column settlement table already binds 2100 at
    // 100 rows.
    Batch(Connection& c, const QString& table, const QStringList& columns, int perStatement = 100)
        : m_c(c), m_table(table), m_columns(columns), m_per(perStatement) {
        for (int r = 0; r < m_per; ++r)
            for (int k = 0; k < m_columns.size(); ++k)
                m_names << QStringLiteral(":p%1_%2").arg(r).arg(k);
    }

    // The row must hold one value per column, in the order of the column list, because flush
    // matches values to columns by position alone.
    void add(QVariantList row) {
        m_rows.push_back(std::move(row));
        if (m_rows.size() == m_per) flush();
    }

    // Writes what is waiting. With 250 rows added, two full statements have already run and this
    // call writes the other 50. An empty batch returns at once, since an INSERT without values is
    // not valid SQL. There is no flush on destruction, so rows left here are lost unless the owner
    // calls this.
    void flush() {
        if (m_rows.isEmpty()) return;
        const bool full = m_rows.size() == m_per;
        // Owns the shorter statement until it has run; q merely points at whichever query is in
        // use.
        std::unique_ptr<Query> partial;
        Query* q = nullptr;
        if (full) {
            // The full-size statement is the same each time, so it is prepared once and bound
            // again. A remainder has its own row count and needs its own text.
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
    // Uses the first rows * columns names of m_names, the same ones flush binds, so a short batch
    // needs no renumbering. Brackets are required around column names such as 签单/抹零, where the
    // slash would otherwise be read as a division.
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

    // Held by reference, so the connection must outlive the batch.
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

// Pads to five digits: 42 becomes M00042.
QString memberNo(int m) {
    return QStringLiteral("M%1").arg(m, 5, 10, QLatin1Char('0'));
}

// How busy a day is against an ordinary one: quiet weekdays, busier Fridays, weekends and
// the public holidays (New Year, Spring Festival of 2024–2027, Labour Day, National Day).
double dayLoad(const QDate& d) {
    // Month and day become one number, so 3 May is 503 and each holiday is a plain range test.
    const int md = d.month() * 100 + d.day();
    const bool holiday = md <= 103 || (md >= 501 && md <= 505) || (md >= 1001 && md <= 1007);
    static const QDate springFestivals[] = {QDate(2024, 2, 10), QDate(2025, 1, 29),
                                            QDate(2026, 2, 17), QDate(2027, 2, 6)};
    bool spring = false;
    // The festival runs from the day before its date to six days after it: for 17 February 2026,
    // the 16th to the 23rd.
    for (const QDate& f : springFestivals)
        spring = spring || (f.daysTo(d) >= -1 && f.daysTo(d) <= 6);
    // Tested before the weekday, so a holiday on a Monday counts 1.5 and not 0.8.
    if (holiday || spring) return 1.5;
    switch (d.dayOfWeek()) {
        case 5:
            return 1.0;
        case 6:
        case 7:
            return 1.35;
        default:
            return 0.8;
    }
}

// The tags and rooms of the venue, each free again from a moment on: a guest gets a tag only
// when one is free at arrival, so no two stays on one tag overlap.
class Places {
public:
    explicit Places(QStringList numbers) : m_numbers(std::move(numbers)) {
        // An invalid QDateTime marks a place that has not been taken yet.
        m_freeAt.fill(QDateTime(), m_numbers.size());
    }
    // A free place from a random starting point, taken until `until`; -1 when all are busy.
    int take(const QDateTime& at, const QDateTime& until, unsigned start) {
        // Searches once around the ring. With 175 tags a start of 272 begins at index 97 and,
        // after 174, goes on at 0. One moment is kept per place, so callers should ask in order of
        // arrival: an earlier arrival asked for later would find a place busy that was still free
        // at its time.
        const int n = int(m_numbers.size());
        for (int k = 0; k < n; ++k) {
            const int i = int((start + unsigned(k)) % unsigned(n));
            // A place freed at the very moment of arrival can be taken again.
            if (!m_freeAt[i].isValid() || m_freeAt[i] <= at) {
                m_freeAt[i] = until;
                return i;
            }
        }
        return -1;
    }
    const QString& number(int i) const { return m_numbers[i]; }

private:
    QStringList m_numbers;
    QVector<QDateTime> m_freeAt;
};

// What a shift took in, handed over at each shift change (18:00 and 02:00).
struct Taking {
    // When the money came in, which for a hung bill can be days after the visit; it decides which
    // shift hands it over.
    QDateTime at;
    double received;
    // Kept apart from received, since a signed-off sum brings in no money.
    double signedOff;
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
    // The stocked goods of the starter catalog, delivered weekly: code, unit.
    const QVector<QPair<QString, int>> stocked = {
        {s("101"), 48}, {s("102"), 48}, {s("104"), 24}, {s("202"), 20}};
    const QVector<QPair<QString, QString>> exchangeable = {
        {s("101"), s("矿泉水")}, {s("102"), s("可乐")}, {s("202"), s("瓜子")}};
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
    Batch transfer(c, s("会员转帐"),
                   columns("会员编号,会员姓名,转帐类型,转帐金额,转帐时间,经手人"));
    Batch exchange(c, s("兑换商品记录"),
                   columns("会员编号,会员姓名,兑换时间,项目编码,项目名称,兑换数量,兑换分数,"
                           "剩余积分"));
    Batch reservation(c, s("预订包间"),
                      columns("预订房间类型,预订房间编号,宾客姓名,联系电话,预订时间,预抵时间,"
                              "保留时间,自动取消,预订状态,备注"));
    Batch handover(c, s("交班信息"),
                   columns("交班时间,交班员工,接班员工,交接金额,本班收款金额,上交营业款,"
                           "下放营业款,签单金额"));
    Batch movement(c, s("商品进退单"), columns("日期,项目编码,数量,操作员,备注"));
    Batch place(c, s("手牌房间"), columns("编号,名称,性质,状态,所在区域,来宾手牌,人数"));

    const QDate first = until.addDays(-days);
    // Enough hand tags for the busiest evening: the starter 101–125 and V01–V05, and
    // 126–270 on the first floor's other wing.
    QStringList tagNumbers, roomNumbers;
    for (int i = 101; i <= 270; ++i) tagNumbers << QString::number(i);
    for (int i = 1; i <= 5; ++i)
        tagNumbers << QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 6; ++i)
        roomNumbers << QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
    Places tags(tagNumbers), rooms(roomNumbers);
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
        // The two cashiers, as the operator window adds them: a stored password and every
        // right of the function list.
        for (const QString& op : operators.mid(1)) {
            Query add(c, s("INSERT INTO [操作人员] ([操作人员], [操作密码]) VALUES (:n, :p)"));
            add.bind(s("n"), op).bind(s("p"), StorePassword(s("1")));
            add.exec();
            Query rights(c, s("INSERT INTO [工作人员操作权限] ([操作人员], [系统功能类别], "
                              "[系统功能名称], [操作权限]) SELECT :n, [系统功能类别], "
                              "[系统功能名称], :yes FROM [操作权限集合表]"));
            rights.bind(s("n"), op).bind(s("yes"), true);
            rights.exec();
        }
        for (int i = 126; i <= 270; ++i)
            place.add({QString::number(i), s("普通手牌"), code::natureTag, code::stateFree,
                       s("一楼东区"), QString(), 0});
        place.flush();
        t.commit();
    }

    // Receipts waiting for the handover of their shift, in no order.
    QVector<Taking> takings;
    const auto handOver = [&](const QDateTime& at, const QString& from, const QString& to) {
        double received = 0, signedOff = 0;
        QVector<Taking> later;
        for (const Taking& k : takings) {
            if (k.at <= at) {
                received += k.received;
                signedOff += k.signedOff;
            } else {
                later.push_back(k);
            }
        }
        takings = later;
        received = roundCents(received);
        // All but 500 yuan is paid in; the rest stays in the drawer for the next shift.
        const double paidIn = roundCents(std::max(0.0, received - 500));
        handover.add({at, from, to, roundCents(received - paidIn), received, paidIn, 0.0,
                      roundCents(signedOff)});
    };

    qint64 itemKey = 1;
    for (int d = 0; d < days; ++d) {
        const QDate day = first.addDays(d);
        const QString ymd = formatCompactDate(day);
        const int guests = int(billsPerDay * dayLoad(day) * (0.9 + 0.2 * pick(1000) / 1000.0));
        // Arrivals through the day, most of them in the evening.
        QVector<QDateTime> arrivals;
        for (int g = 0; g < guests; ++g) {
            const int secs = pick(3) ? 8 * 3600 + pick(5 * 3600) : pick(8 * 3600);
            arrivals.push_back(QDateTime(day, QTime(10, 0).addSecs(secs)));
        }
        std::sort(arrivals.begin(), arrivals.end());
        Transaction t(c);
        int b = 0;
        for (const QDateTime& in : arrivals) {
            const QDateTime out = in.addSecs(1800 + pick(3 * 3600));
            const int tagIndex = tags.take(in, out, rng());
            if (tagIndex < 0) continue;  // every tag is out: the guest goes elsewhere
            ++b;
            const QString seq = QStringLiteral("%1").arg(b, 4, 10, QLatin1Char('0'));
            const QString kd = code::billPrefix + ymd + seq;
            const QString zd = code::settlementPrefix + ymd + seq;
            const QString tag = tags.number(tagIndex);
            const QString op = operators[pick(int(operators.size()))];
            const bool isMember = pick(4) == 0;
            const int memberIndex = isMember ? 1 + pick(members) : 0;
            const QString mno = isMember ? memberNo(memberIndex) : code::none;
            // Stored value pays only from a stored-value card (every third member holds a
            // discount card).
            const bool storedValue = isMember && memberIndex % 3 != 0;
            double total = 0;
            const auto line = [&](const QString& name, double price, double qty, double amount,
                                  const QDateTime& booked, const QString& tech) {
                item.add({zd, tag, name, price, 1.0, qty, amount, booked, out, op, tech});
                total += amount;
            };
            const int n = 2 + pick(3);
            for (int i = 0; i < n; ++i) {
                const Goods& g = goods[pick(int(goods.size()))];
                const int qty = g.service ? 1 : 1 + pick(3);
                const double amount = roundCents(g.price * qty);
                const QString tech = g.service ? techs[pick(int(techs.size()))] : code::none;
                const QDateTime booked = in.addSecs(60 * i);
                line(g.name, g.price, double(qty), amount, booked, tech);
                if (g.service)
                    commission.add({itemKey, tech, QStringLiteral("技师%1").arg(tech), g.name,
                                    booked, kd, tag, 1.0, g.price, 1.0, 10.0, 1,
                                    pick(3) ? s("轮单") : s("点单")});
                ++itemKey;
                // Now and then a drink is sent back, or one is given on the house.
                if (!g.service && pick(25) == 0)
                    line(g.name + code::suffixReturned, g.price, -1.0, -g.price,
                         booked.addSecs(300), code::none);
                else if (!g.service && pick(30) == 0)
                    line(g.name + code::suffixFree, g.price, 1.0, 0.0, booked.addSecs(120),
                         code::none);
            }
            // Some guests take a private room, charged by the hour.
            if (pick(8) == 0) {
                const int r = rooms.take(in, out, rng());
                if (r >= 0) {
                    const int hours = 1 + int(in.secsTo(out) / 3600);
                    line(code::itemTagCharge, 30.0, double(hours), 30.0 * hours, in, code::none);
                }
            }
            total = roundCents(total);
            const double discount = isMember ? roundCents(total * 0.05) : 0.0;
            const double due = roundCents(total - discount);
            // How the bill ends, and how it is paid.
            QString state = code::settled, kind = code::payCash, signer = code::none;
            double cash = 0, card = 0, voucher = 0, credit = 0, signedOff = 0;
            QDateTime paidAt = out;
            const int ending = pick(1000);
            // Only a member's bill is hung (the checkout asks for the member first).
            if (ending < 15) {
                state = code::voided;
            } else if (ending < 25) {
                state = code::freeOfCharge;
            } else if (ending < 33 && isMember) {
                state = code::hung;  // still hung
            } else if (ending < 50 && isMember && out.addDays(21).date() >= until) {
                state = code::hung;  // hung near the end: not settled yet
            } else {
                // Hung, and settled some days later.
                if (ending < 50 && isMember) paidAt = out.addDays(1 + pick(20));
                const int way = pick(100);
                if (storedValue && pick(2)) {
                    kind = code::payCard;
                    card = due;
                } else if (way < 15) {
                    kind = code::payCredit;
                    credit = due;
                } else if (way < 20) {
                    kind = code::payVoucher;
                    voucher = std::min(due, 50.0);
                    cash = roundCents(due - voucher);
                } else if (way < 28) {
                    kind = code::payCombined;
                    credit = roundCents(std::floor(due / 2));
                    cash = roundCents(due - credit);
                } else if (way < 32) {
                    // Part of it signed off by the manager (nothing when it is whole tens).
                    signedOff = roundCents(due - std::floor(due / 10) * 10);
                    if (signedOff > 0) signer = operators[0];
                    cash = roundCents(due - signedOff);
                } else {
                    cash = due;
                }
            }
            // The receipt's 实收金额 is the cash taken, as the checkout writes it; the shift
            // hands over every way.
            const double received = cash;
            const double taken = roundCents(cash + card + voucher + credit);
            const bool paid = state == code::settled;
            bill.add({kd, tag, 0.0, total, day, in, code::none, true});
            settle.add({zd,
                        tag,
                        0.0,
                        total,
                        discount,
                        received,
                        signedOff,
                        signer,
                        kind,
                        cash,
                        card,
                        voucher,
                        credit,
                        paidAt.date(),
                        paidAt,
                        in,
                        op,
                        state,
                        credit > 0
                            ? QStringLiteral("6222%1").arg(pick(1000000), 6, 10, QLatin1Char('0'))
                            : code::none,
                        mno,
                        code::none});
            status.add({mno, isMember ? QStringLiteral("会员") : code::none, zd, tag, 0.0, total,
                        discount, received, card, paidAt, state});
            if (paid) takings.push_back({paidAt, taken, signedOff});
        }
        // Recharges: the member's row and the receipt among the day's takings.
        for (int r = 0; r < 10; ++r) {
            const int m = 1 + pick(members);
            const double paid = double(100 * (1 + pick(10)));
            const QDateTime at(day, QTime(12, 0).addSecs(60 * r));
            const QString zd = code::settlementPrefix + ymd + QStringLiteral("%1").arg(9000 + r);
            recharge.add(
                {memberNo(m), QStringLiteral("会员%1").arg(m), at, paid, paid, operators[0]});
            settle.add({zd,         code::none,   0.0,
                        paid,       0.0,          paid,
                        0.0,        code::none,   code::payCash,
                        paid,       0.0,          0.0,
                        0.0,        day,          at,
                        at,         operators[0], code::recharge,
                        code::none, memberNo(m),  code::none});
            status.add({memberNo(m), QStringLiteral("会员%1").arg(m), zd, code::none, 0.0, paid,
                        0.0, paid, 0.0, at, code::recharge});
            takings.push_back({at, paid, 0.0});
        }
        // Two transfers between stored-value cards, each written as its two rows.
        for (int r = 0; r < 2; ++r) {
            const int from = 1 + pick(members), to = 1 + (from % members);
            const double amount = double(50 * (1 + pick(6)));
            const QDateTime at(day, QTime(14, 0).addSecs(600 * r));
            transfer.add({memberNo(from), QStringLiteral("会员%1").arg(from), s("转出"), -amount,
                          at, operators[1]});
            transfer.add({memberNo(to), QStringLiteral("会员%1").arg(to), s("转入"), amount, at,
                          operators[1]});
        }
        // Points spent on goods.
        for (int r = 0; r < 3; ++r) {
            const int m = 1 + pick(members);
            const auto& g = exchangeable[pick(int(exchangeable.size()))];
            const int qty = 1 + pick(2);
            exchange.add({memberNo(m), QStringLiteral("会员%1").arg(m),
                          QDateTime(day, QTime(15, 0).addSecs(300 * r)), g.first, g.second,
                          double(qty), 50 * qty, pick(2000)});
        }
        // Rooms booked a few days ahead; those of the past have ended.
        for (int r = 0; r < 6; ++r) {
            const int room = pick(int(roomNumbers.size()));
            const QDateTime due(day, QTime(18, 0).addSecs(1800 * r));
            reservation.add(
                {room < 4 ? s("小型包间") : s("豪华包间"), roomNumbers[room],
                 QStringLiteral("宾客%1").arg(pick(10000)),
                 QStringLiteral("138%1").arg(pick(100000000), 8, 10, QLatin1Char('0')),
                 due.addDays(-1 - pick(5)), due, due.addSecs(3600), true,
                 day.addDays(1) >= until ? code::reservationActive : code::reservationEnded,
                 code::none});
        }
        // Deliveries each Monday, and now and then a few sent back.
        if (day.dayOfWeek() == 1)
            for (const auto& g : stocked)
                movement.add({day, g.first, double(g.second), operators[0], s("每周进货")});
        if (pick(20) == 0) {
            const auto& g = stocked[pick(int(stocked.size()))];
            movement.add({day, g.first, -double(1 + pick(6)), operators[0], s("退货")});
        }
        // The early shift hands over at 18:00, the late one at 02:00.
        handOver(QDateTime(day, QTime(18, 0)), operators[1], operators[2]);
        handOver(QDateTime(day.addDays(1), QTime(2, 0)), operators[2], operators[1]);
        for (Batch* batch : {&bill, &settle, &status, &item, &commission, &recharge, &transfer,
                             &exchange, &reservation, &handover, &movement})
            batch->flush();
        t.commit();
    }

    // Each member's totals and points from the bills settled and the points exchanged.
    Transaction t(c);
    c.run(
        QStringLiteral(
            "UPDATE [会员信息] SET [累计消费金额]=coalesce((SELECT "
            "sum(round(s.[消费金额]*100))/100.0 "
            "FROM [结帐状态] s WHERE s.[会员编号]=[会员信息].[会员编号] AND s.[结算状态]='%1'),0), "
            "[当前积分]=CAST(coalesce((SELECT sum(s.[消费金额]) FROM [结帐状态] s WHERE "
            "s.[会员编号]=[会员信息].[会员编号] AND s.[结算状态]='%1'),0) AS INTEGER)")
            .arg(code::settled));
    t.commit();
}

}  // namespace lanxi
