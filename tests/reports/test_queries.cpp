// The business queries on a small venue: a November whose last day and the midnight after it
// have settlements, a recharge and a voided bill, returned and given goods, stock movements.
// Logic, the printed forms (golden texts in golden/) and the spreadsheet export.

#include "TestDb.h"
#include "WidgetTest.h"
#include "app/BoardUpdates.h"
#include "app/Context.h"
#include "app/Session.h"
#include "app/kit/DatasetModel.h"
#include "app/kit/FilePicker.h"
#include "app/kit/LongQuery.h"
#include "db/Codes.h"
#include "db/Money.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "report/PreparedReport.h"
#include "report/ReportPainter.h"
#include "report/ReportPreview.h"
#include "report/XlsxExport.h"
#include "report/vornPreview.h"
#include "reports/MonthChart.h"
#include "reports/QueryLists.h"
#include "reports/QueryReports.h"
#include "reports/bkxfmx.h"
#include "reports/bkxfmxLogic.h"
#include "reports/jzdcx.h"
#include "reports/jzdcxLogic.h"
#include "reports/kcsptj.h"
#include "reports/kcsptjLogic.h"
#include "reports/spxftj.h"
#include "reports/spxftjLogic.h"
#include "reports/symxcx.h"
#include "reports/symxcxLogic.h"
#include "reports/yybb.h"
#include "reports/yybbLogic.h"
#include "reports/yycx.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace lanxi;

namespace {

// Builds a moment in 2026, so bills, item lines and the test clock share one year. Left-out
// minutes and seconds are 0: at(11, 15, 20) is 15 November, 20:00:00.
QDateTime at(int month, int day, int h, int m = 0, int s = 0) {
    return QDateTime(QDate(2026, month, day), QTime(h, m, s));
}

// One bill as addBill writes it. SetUp fills the fields by position and addManyBills by name, and
// both depend on their order. The strings are bare pointers, so the text behind them must live
// until addBill has run.
struct Bill {
    const char* number;
    // Stored as it stands in 结帐状态. A recharge has a state of its own, which is why the Settled
    // choice further down leaves it out although its money was taken.
    const char* state;
    QDateTime paid;
    double consumed, discount, received, signedOff, cash, card;
    // A bill that names neither cashier nor way counts as a cash bill of the super user. That
    // holds for five of the six November bills, the count the cashier test expects.
    const char* cashier = "超级用户";
    const char* way = "现金";
};

// Gives each test seven bills, their item lines and three stock movements. The expected figures in
// the tests, the golden texts and the exported cells are worked out from these rows, so a changed
// or added row shifts many of them at once.
class Queries : public test::DbTest {
public:
    void SetUp() override {
        test::DbTest::SetUp();
        // The clock stands after the end of November, so the month is complete. Tests that open
        // windows on "today" move it back to 30 November first.
        clock.set(at(12, 1, 10));
        // The ends of the month are covered to the second: one bill at 1 November 00:00:00, one at
        // 30 November 23:59:59 and one at 1 December 00:00:00. A period with a wrong comparison at
        // either end gains or loses a bill.
        const Bill bills[] = {
            {"ZD202611010001", "已结帐", at(11, 1, 0, 0, 0), 100, 10, 90, 0, 90, 0},
            {"ZD202611150001", "挂帐", at(11, 15, 20), 200, 0, 0, 0, 0, 0},
            {"ZD202611150002", "充值卡充值", at(11, 15, 21), 1100, 100, 1000, 0, 1000, 0},
            {"ZD202611200001", "退单", at(11, 20, 13), 80, 0, 0, 0, 0, 0},
            // Paid from a stored-value card: the checkout writes no cash taken (实收金额 0).
            {"ZD202611300001", "已结帐", at(11, 30, 18), 300.1, 0.1, 0, 0, 0, 150, "张三",
             "储值卡"},
            {"ZD202611300002", "免费", at(11, 30, 23, 59, 59), 50, 50, 0, 0, 0, 0},
            {"ZD202612010001", "已结帐", at(12, 1, 0, 0, 0), 60, 0, 60, 0, 60, 0},
        };
        for (const Bill& b : bills) addBill(b);
        // Lines of the bills: returned and given goods, the minimum charge, a voided bill.
        addLine("ZD202611300001", "啤酒", 2, 20, at(11, 30, 17));
        // A return is a line of its own with a suffix on the name and a negative quantity and
        // amount; a given item has the amount 0. The goods summary folds both into the plain name,
        // while the detail keeps the suffix.
        addLine("ZD202611300001", "啤酒(退)", -1, -10, at(11, 30, 17, 30));
        addLine("ZD202611300001", "果盘(赠)", 1, 0, at(11, 30, 17, 31));
        addLine("ZD202611300001", "最低消费", 1, 100, at(11, 30, 17, 32));
        // 10.00 for three pieces is 3.333… each, so the rounding of the unit price to cents shows
        // in the summary as 3.33.
        addLine("ZD202611300001", "足疗", 3, 10, at(11, 30, 17, 33));
        // 0.05 for two pieces is half a cent away from a whole price: 0.025. The summary is
        // expected to give 0.02.
        addLine("ZD202611150001", "矿泉水", 2, 0.05, at(11, 15, 19));
        // Added as doubles, 0.1 + 0.2 − 0.3 leaves about 5.6e-17 instead of 0. Without rounding,
        // 茶水 would stay in the summary with a quantity that is not quite nothing.
        addLine("ZD202611150001", "茶水", 0.1, 1, at(11, 15, 19, 1));
        addLine("ZD202611150001", "茶水", 0.2, 2, at(11, 15, 19, 2));
        addLine("ZD202611150001", "茶水(退)", -0.3, -3, at(11, 15, 19, 3));
        addLine("ZD202611200001", "啤酒", 5, 50, at(11, 20, 12));
        // Lies one second past November. The month's beer is 2 − 1 + 5 = 6 pieces and would become
        // 7 if the end of the period took in this midnight.
        addLine("ZD202612010001", "啤酒", 1, 10, at(12, 1, 0, 0, 0));
        // One movement on the last day of the month, one a day earlier and one a day later. The
        // dates carry no time, so the last day is only found if the end date itself belongs to the
        // period.
        exec(
            "INSERT INTO [商品进退单] ([日期],[项目编码],[数量],[操作员],[备注]) VALUES "
            "('2026-11-30 00:00:00','001',10,'超级用户','*'), "
            "('2026-11-29 00:00:00','001',-2,'超级用户','退货'), "
            "('2026-12-01 00:00:00','001',7,'超级用户','*')");
    }
    // Hands the logics and windows the fixture's own objects. The gateway test changes the
    // operator in session after its window is built, and the window follows that change.
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }

    // Writes the bill to both tables the queries draw on, with the same amounts and state. The
    // payment time also serves as the time of entry, and the deposit, voucher and credit card
    // amounts are 0.
    void addBill(const Bill& b) {
        exec(
            "INSERT INTO [结帐单] ([帐单号],[手牌号],[押金],[消费金额],[优惠金额],[实收金额],"
            "[签单/"
            "抹零],[签单人],[收款方式],[现金],[储值卡],[代金券],[信用卡],[收款日期],[收款时间],"
            "[进店时间],[收款人],[结帐状态],[信用卡号],[会员编号],[结帐备注]) VALUES (:zdh,'101',0,"
            ":xf,:yh,:ss,:ml,'*',:fs,:xj,:czk,0,0,:rq,:sj,:sj,:skr,:zt,'*','*','*')",
            {{"zdh", b.number},
             {"xf", b.consumed},
             {"yh", b.discount},
             {"ss", b.received},
             {"ml", b.signedOff},
             {"fs", b.way},
             {"xj", b.cash},
             {"czk", b.card},
             {"rq", b.paid.date()},
             {"sj", b.paid},
             {"skr", b.cashier},
             {"zt", b.state}});
        // The state table repeats the bill. The bill query fails once this table is dropped, as
        // the gateway cases below show, so a bill missing here would be missing from that list.
        exec(
            "INSERT INTO [结帐状态] ([会员编号],[会员姓名],[帐单号],[手牌号],[已收押金],[消费金额],"
            "[优惠金额],[实收金额],[储值卡消费],[结算时间],[结算状态]) VALUES "
            "('*','*',:zdh,'101',0,"
            ":xf,:yh,:ss,:czk,:sj,:zt)",
            {{"zdh", b.number},
             {"xf", b.consumed},
             {"yh", b.discount},
             {"ss", b.received},
             {"czk", b.card},
             {"sj", b.paid},
             {"zt", b.state}});
    }
    // Adds one item line to a bill without touching the bill's own amounts, so the lines need not
    // add up to what the bill says was consumed.
    void addLine(const char* bill, const char* item, double qty, double amount,
                 const QDateTime& when) {
        // The unit price is derived from the amount: the returned beer has −10 / −1 = 10, the same
        // price as when it was sold. A quantity of 0 stores the price 0 instead of dividing by it.
        exec(
            "INSERT INTO [结帐清单] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],[消费数量],"
            "[应收金额],[入帐时间],[消费结束时间],[记帐人],[服务生]) VALUES (:zdh,'101',:xm,:dj,1,"
            ":sl,:je,:sj,:sj,'超级用户','*')",
            {{"zdh", bill},
             {"xm", item},
             {"dj", qty == 0 ? 0.0 : amount / qty},
             {"sl", qty},
             {"je", amount},
             {"sj", when}});
    }
    // n bills of 10.10 in cash, paid a minute apart from 08:00 on 10 November.
    void addManyBills(int n) {
        // The bills stay in November for the sizes used here: with n = 1500 the last one is paid
        // 1499 minutes after the first, on 11 November at 08:59.
        for (int i = 0; i < n; ++i) {
            // The counter is padded to four digits, so the numbers are unique and of equal length
            // up to 9999. The byte array has to be a named local, because Bill keeps only a
            // pointer into it.
            const QByteArray number = QString("ZD20261110%1").arg(i, 4, 10, QChar('0')).toUtf8();
            addBill({.number = number.constData(),
                     .state = "已结帐",
                     .paid = at(11, 10, 8).addSecs(60 * i),
                     .consumed = 10.1,
                     .discount = 0,
                     .received = 10.1,
                     .signedOff = 0,
                     .cash = 10.1,
                     .card = 0});
        }
    }
    // Reads the rows by index, and only those fetched so far: for a paged list that is the part
    // already read, not the whole result.
    QStringList column(Dataset& ds, const QString& field) {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.valueAt(r, field).toString();
        return out;
    }

    // The super user passes the rights check of the gateway, so tests that are not about rights
    // need no rows for them.
    Session session{code::superUser, QString("岚汐足浴")};
    NoBoard board;
};

const QDate nov1(2026, 11, 1), nov30(2026, 11, 30), dec1(2026, 12, 1);

TEST_F(Queries, MonthCountsTheLastDayAndLeavesMidnightToTheNextMonth) {
    TyybbLogic logic(ctx());
    // Fills the day rows and the month totals together. 1 November 00:00:00 counts and 1 December
    // 00:00:00 does not.
    ASSERT_TRUE(logic.queryMonth(nov1, nov30, BillChoice::All));
    Dataset& days = dm().ADODS_yyybb;
    EXPECT_EQ(column(days, "结算日期"),
              QStringList({"2026-11-01", "2026-11-15", "2026-11-20", "2026-11-30"}));
    // Moves to the row of that day; decimal() then reads from the current row, so the order of
    // these lines matters.
    days.locate("结算日期", "2026-11-15");
    // Every receipt of the day: the hung bill's consumption and the recharge receipt's.
    EXPECT_DOUBLE_EQ(days.decimal("消费金额"), 1300);
    // The hung bill brought in nothing, so the day's receipts are the 1000 paid for the recharge.
    // The 100 given on top of it appears in the consumption of 1100 only.
    EXPECT_DOUBLE_EQ(days.decimal("实收金额"), 1000);
    EXPECT_DOUBLE_EQ(days.decimal("充值金额"), 1000);
    days.locate("结算日期", "2026-11-20");  // the voided bill with its consumption, no money
    EXPECT_DOUBLE_EQ(days.decimal("消费金额"), 80);
    EXPECT_DOUBLE_EQ(days.decimal("实收金额"), 0);
    const Takings& t = logic.monthTotals();
    EXPECT_DOUBLE_EQ(t.consumed, 1830.1);  // 100 + 200 + 1100 + 80 + 300.1 + 50
    // 10 + 100 + 0.1 + 50: the two settled bills, the recharge and the free bill.
    EXPECT_DOUBLE_EQ(t.discount, 160.1);
    // The shares of recharges and voided bills are contained in the totals above, not added to
    // them. The printed notes under the total are worded from the same figures.
    EXPECT_DOUBLE_EQ(t.ofRecharges.consumed, 1100);
    EXPECT_DOUBLE_EQ(t.ofRecharges.discount, 100);
    EXPECT_DOUBLE_EQ(t.ofVoids.consumed, 80);
    EXPECT_DOUBLE_EQ(t.ofVoids.received, 0);
    // 90 in cash and the recharge's 1000; the card's 150 is stored value recharged before,
    // never taken in a second time.
    EXPECT_DOUBLE_EQ(t.received, 1090);
    // Equal to what was received, because in this fixture money was taken in cash only. The
    // stored-value card is counted apart and would otherwise lift the total to 1240.
    EXPECT_DOUBLE_EQ(t.cash, 1090);
    EXPECT_DOUBLE_EQ(t.card, 150);
    EXPECT_DOUBLE_EQ(t.recharged, 1000);
    EXPECT_EQ(t.recharges, 1);
    EXPECT_DOUBLE_EQ(t.voidedAmount, 80);
    EXPECT_EQ(t.voids, 1);
    // The bars cover every calendar day from the 1st to the 30th, while the day rows exist only
    // for the four days with bills. The index is the day of the month less one.
    const QVector<DayBar> bars = logic.monthBars();
    ASSERT_EQ(bars.size(), 30);
    EXPECT_DOUBLE_EQ(bars[14].received, 1000);  // the 15th
    EXPECT_DOUBLE_EQ(bars[1].received, 0);
    // Twice gives the same rows, not doubled amounts.
    ASSERT_TRUE(logic.queryMonth(nov1, nov30, BillChoice::All));
    EXPECT_EQ(days.recordCount(), 4);
    EXPECT_DOUBLE_EQ(logic.monthTotals().consumed, 1830.1);
}

// A choice of bill state with the days that remain and their consumption.
struct ChoiceCase {
    BillChoice choice;
    QStringList days;
    double consumed;
};
class MonthChoice : public Queries, public ::testing::WithParamInterface<ChoiceCase> {};
// The choice has to reach both the day rows and the totals. If one of the two still counted every
// bill, the days or the sum would differ here.
TEST_P(MonthChoice, NarrowsEveryFigure) {
    TyybbLogic logic(ctx());
    ASSERT_TRUE(logic.queryMonth(nov1, nov30, GetParam().choice));
    EXPECT_EQ(column(dm().ADODS_yyybb, "结算日期"), GetParam().days);
    EXPECT_DOUBLE_EQ(logic.monthTotals().consumed, GetParam().consumed);
}
// Settled is 100 + 300.1 = 400.1 and leaves out the 15th, where the fixture has only a hung bill
// and a recharge. The free bill shares its day with a settled one, so the 30th appears in both
// cases with different sums.
INSTANTIATE_TEST_SUITE_P(
    States, MonthChoice,
    ::testing::Values(
        ChoiceCase{
            .choice = BillChoice::Settled, .days = {"2026-11-01", "2026-11-30"}, .consumed = 400.1},
        ChoiceCase{.choice = BillChoice::Hung, .days = {"2026-11-15"}, .consumed = 200},
        ChoiceCase{.choice = BillChoice::Free, .days = {"2026-11-30"}, .consumed = 50}));

TEST_F(Queries, DayListRunsUpToTheLastSecondOfItsEnd) {
    TyybbLogic logic(ctx());
    // The end is given to the second and belongs to the period: the free bill was paid at exactly
    // 23:59:59 and must be listed.
    ASSERT_TRUE(logic.queryDays(Period::ofBoxes(nov30, QTime(0, 0), nov30, QTime(23, 59, 59)),
                                BillChoice::All));
    EXPECT_EQ(column(dm().ADODS_ryybb, "帐单号"),
              QStringList({"ZD202611300001", "ZD202611300002"}));
    // The midnight that November leaves out is the first moment of this day, so the bill turns up
    // here once and is lost in neither period.
    ASSERT_TRUE(logic.queryDays(Period::day(dec1), BillChoice::All));
    EXPECT_EQ(column(dm().ADODS_ryybb, "帐单号"), QStringList({"ZD202612010001"}));
    EXPECT_DOUBLE_EQ(logic.dayTotals().received, 60);
}

TEST_F(Queries, AnEndBeforeTheStartSaysSo) {
    TyybbLogic logic(ctx());
    // The check comes before the query: the call returns false with one error message, and the day
    // rows are never opened.
    EXPECT_FALSE(logic.queryMonth(nov30, nov1, BillChoice::All));
    EXPECT_EQ(prompter.last(), "终止时间不能早于起始时间！");
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_FALSE(dm().ADODS_yyybb.isOpen());
}

TEST_F(Queries, GoodsSummaryInCentsUnderThePlainName) {
    TspxftjLogic logic(ctx());
    // Writes the summary into the table 商品消费汇总 and opens the list over it. The scalar query below
    // reads that table directly to see a row the list hides.
    ASSERT_TRUE(logic.summarize(Period::ofDays(nov1, nov30), QString()));
    Dataset& s = dm().ADODS_spxfhz;
    // 茶水 0.1 + 0.2 − 0.3 is exactly nothing and is not shown; 最低消费 never counts; the
    // voided bill's five beers left the stock and count.
    EXPECT_EQ(column(s, "消费项目"), QStringList({"啤酒", "果盘", "矿泉水", "足疗"}));
    ASSERT_TRUE(s.locate("消费项目", "啤酒"));
    // 2 sold, 1 returned and 5 on the voided bill give 2 − 1 + 5 = 6, for 20 − 10 + 50 = 60.
    EXPECT_DOUBLE_EQ(s.decimal("销售数量"), 6);
    EXPECT_DOUBLE_EQ(s.decimal("销售金额"), 60);
    EXPECT_DOUBLE_EQ(s.decimal("销售单价"), 10);
    ASSERT_TRUE(s.locate("消费项目", "足疗"));
    EXPECT_DOUBLE_EQ(s.decimal("销售单价"), 3.33);
    ASSERT_TRUE(s.locate("消费项目", "矿泉水"));
    EXPECT_DOUBLE_EQ(s.decimal("销售单价"), 0.02);
    // The row for 茶水 is still written, with quantity and price at exactly 0. The price is not
    // divided out here, as there is no quantity to divide by.
    EXPECT_EQ(scalar("SELECT count(*) FROM [商品消费汇总] WHERE [消费项目]='茶水' AND "
                     "[销售数量]=0 AND [销售单价]=0")
                  .toInt(),
              1);
    // Blanks around the search text are ignored and a part of the name is enough. The summary is
    // written anew, so the rows of the call before do not remain.
    ASSERT_TRUE(logic.summarize(Period::ofDays(nov1, nov30), " 啤 "));
    EXPECT_EQ(column(s, "消费项目"), QStringList({"啤酒"}));
    // The detail lists single lines instead of names added up: the voided beers, the sold ones and
    // the return, three rows. The line of 1 December stays out.
    ASSERT_TRUE(logic.detail(Period::ofDays(nov1, nov30), "啤酒"));
    EXPECT_EQ(column(dm().ADOQ_spxfmx, "消费项目"), QStringList({"啤酒", "啤酒", "啤酒(退)"}));
}

TEST_F(Queries, MovementsIncludeTheEndDate) {
    TkcsptjLogic logic(ctx());
    ASSERT_TRUE(logic.queryMovements(nov1, nov30, allCategories, QString()));
    // The values are compared as text, so the order is checked as well: the return of the 29th
    // stands before the delivery of the 30th.
    EXPECT_EQ(column(dm().ADODS_spjth, "进货数量"), QStringList({"-2", "10"}));
    // With start and end on the same day the period is that whole day, not an empty one.
    ASSERT_TRUE(logic.queryMovements(nov30, nov30, allCategories, QString()));
    EXPECT_EQ(dm().ADODS_spjth.recordCount(), 1);
    EXPECT_EQ(logic.categoryItems().first(), allCategories);
}

TEST_F(Queries, CashierTakingsWithTheirTotals) {
    TsymxcxLogic logic(ctx());
    // The cashier alone decides here; the payment way is left open. The bill was paid from a card,
    // so its 150 is in the card total.
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, nov30), "张三", allPaymentWays));
    EXPECT_EQ(column(dm().ADODS_jzd, "帐单号"), QStringList({"ZD202611300001"}));
    EXPECT_DOUBLE_EQ(logic.totals().card, 150);
    // Five November bills were entered as cash, among them the hung, voided and free ones: the
    // filter goes by the payment way noted on the bill, not by money taken.
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, nov30), allCashiers, "现金"));
    EXPECT_EQ(dm().ADODS_jzd.recordCount(), 5);  // newest first
    EXPECT_EQ(dm().ADODS_jzd.text("帐单号"), "ZD202611300002");
    // Opens the item lines of the current bill, the newest one. That bill has no lines, so an
    // empty list is a success and not a failure.
    EXPECT_TRUE(logic.openItems());
    EXPECT_EQ(dm().ADOQ_grxfmx.recordCount(), 0);
}

TEST_F(Queries, BillQueryOpensOnAPeriodAndSearchesLiterally) {
    TjzdcxLogic logic(ctx());
    ASSERT_TRUE(logic.query(Period::day(nov30), QString()));
    EXPECT_EQ(dm().ADODS_jzdcx.recordCount(), 2);
    // The text is sought anywhere in the bill number. Of the seven bills, the five ending in 0001
    // match and the two ending in 0002 do not.
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, dec1), "0001"));
    EXPECT_EQ(dm().ADODS_jzdcx.recordCount(), 5);
    // Narrows the list of the last query to a state without asking for a period again. The items
    // opened next belong to the one bill that is left.
    logic.filter(BillStateFilter::Voided);
    EXPECT_EQ(column(dm().ADODS_jzdcx, "帐单号"), QStringList({"ZD202611200001"}));
    ASSERT_TRUE(logic.openItems());
    EXPECT_EQ(dm().ADOQ_grxfmx.recordCount(), 1);
    // A per cent sign is the wildcard of SQL's LIKE. Taken as one it would match all seven bills;
    // taken as a plain character it matches none.
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, dec1), "%"));
    EXPECT_EQ(dm().ADODS_jzdcx.recordCount(), 0);
}

TEST_F(Queries, LeftGuestsByStateAndItem) {
    TbkxfmxLogic logic(ctx());
    // State 4 selects voided bills: the only such bill of the month has one line, five beers.
    ASSERT_TRUE(logic.queryLeft(Period::ofDays(nov1, nov30), 4, 0, QString()));
    EXPECT_EQ(column(dm().ADODS_ldxf, "消费项目"), QStringList({"啤酒"}));
    // State 0 leaves the state open. The item search finds the names with a suffix too: the sold
    // and the returned beer, the voided one and that of 1 December make four.
    ASSERT_TRUE(logic.queryLeft(Period::ofDays(nov1, dec1), 0, 1, "啤酒"));
    EXPECT_EQ(dm().ADODS_ldxf.recordCount(), 4);
    // The fixture puts no guests in the venue. The point is that the list opens even so.
    logic.queryInVenue(0, QString());
    EXPECT_TRUE(dm().ADODS_zdxf.isOpen());
}

// The printed forms over the fixture, compared with their reference texts.
struct FormCase {
    const char* name;
    std::function<ReportForm(Queries&, const Context&, TkavoDMForm&)> build;
};
class QueryForms : public Queries, public ::testing::WithParamInterface<FormCase> {
public:
    Context context() { return ctx(); }
};

// Returns an empty text if the file cannot be opened, so a missing golden file shows up as a
// difference in the comparison.
QString readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Lays the form out and compares its text form, not its pixels, with the golden file.
TEST_P(QueryForms, MatchesItsReferenceText) {
    const FormCase& c = GetParam();
    const ReportForm form = c.build(*this, context(), dm());
    const PreparedReport report = prepareReport(form);
    const QString golden = QString(LANXI_GOLDEN_DIR) + "/" + c.name + ".txt";
    // With this variable set, the golden file is rewritten first and the comparison then reads
    // what was just written, so it proves nothing in that run. The inner block closes the file
    // before it is read back.
    if (qEnvironmentVariableIsSet("LANXI_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(report.toText().toUtf8());
    }
    // Writes the pages as PDF as well, to be looked at; the comparison does not use them.
    const QString pdfDir = qEnvironmentVariable("LANXI_REPORT_PDF_DIR");
    if (!pdfDir.isEmpty()) {
        ASSERT_TRUE(writePdf(report, pdfDir + "/" + c.name + ".pdf"));
    }
    EXPECT_EQ(report.toText().toStdString(), readAll(golden).toStdString());
}

// The builders below follow one pattern: run a query, then describe the form over the data set it
// filled. The form reads its rows from that data set, so a later query on the same one changes
// what the form would print.
ReportForm dayReport(Queries&, const Context& ctx, TkavoDMForm& dm) {
    static TyybbLogic* keep = nullptr;
    delete keep;
    keep = new TyybbLogic(ctx);
    keep->queryDays(Period::ofDays(nov1, nov30), BillChoice::All);
    return ryybbreportForm(dm.ADODS_ryybb, "2026-11-01 00:00:00", "2026-11-30 23:59:59",
                           keep->dayTotals());
}
// The logic may go out of scope on return: the rows stay in the data module, and the totals and
// bars are handed to the form here.
ReportForm monthReport(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TyybbLogic logic(ctx);
    logic.queryMonth(nov1, nov30, BillChoice::All);
    return yyybbreportForm(dm.ADODS_yyybb, "2026-11-01", "2026-11-30", logic.monthTotals(),
                           logic.monthBars());
}
// October has no bills, which gives the form without detail lines. The bars are left out, so the
// form's default for them applies.
ReportForm emptyMonth(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TyybbLogic logic(ctx);
    logic.queryMonth(QDate(2026, 10, 1), QDate(2026, 10, 31), BillChoice::All);
    return yyybbreportForm(dm.ADODS_yyybb, "2026-10-01", "2026-10-31", logic.monthTotals());
}
// The voided share is passed beside the rows because the rows themselves are added up by name and
// no longer tell which pieces came from a voided bill.
ReportForm goodsSummary(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TspxftjLogic logic(ctx);
    logic.summarize(Period::ofDays(nov1, nov30), QString());
    return spxfhzreportForm(dm.ADODS_spxfhz, "2026-11-01 00:00:00", "2026-11-30 23:59:59",
                            logic.summaryVoided());
}
ReportForm goodsDetail(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TspxftjLogic logic(ctx);
    logic.detail(Period::ofDays(nov1, nov30), QString());
    return spxfmxreportForm(dm.ADOQ_spxfmx, "2026-11-01 00:00:00", "2026-11-30 23:59:59",
                            logic.detailVoided());
}
ReportForm stock(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TkcsptjLogic(ctx).queryStock(allCategories, QString());
    return spkcreportForm(dm.ADODS_kcsptj, "岚汐足浴");
}
// Run on a temporary logic, which is gone before the form is described; only the data set is
// needed afterwards.
ReportForm movements(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TkcsptjLogic(ctx).queryMovements(nov1, nov30, allCategories, QString());
    return spjthreportForm(dm.ADODS_spjth, "岚汐足浴", "2026-11-01", "2026-11-30");
}
ReportForm billStates(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TjzdcxLogic(ctx).query(Period::ofDays(nov1, nov30), QString());
    return jzdcxreportForm(dm.ADODS_jzdcx);
}
ReportForm cashierTakings(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TsymxcxLogic logic(ctx);
    logic.query(Period::ofDays(nov1, nov30), allCashiers, allPaymentWays);
    return skmxreportForm(dm.ADODS_jzd, "2026-11-01 00:00:00", "2026-11-30 23:59:59",
                          logic.totals());
}
ReportForm leftGuests(Queries&, const Context& ctx, TkavoDMForm& dm) {
    TbkxfmxLogic(ctx).queryLeft(Period::ofDays(nov1, nov30), 0, 0, QString());
    return bkxfmxreportForm(dm.ADODS_ldxf, false);
}

INSTANTIATE_TEST_SUITE_P(Forms, QueryForms,
                         ::testing::Values(FormCase{"ryybbreportForm", dayReport},
                                           FormCase{"yyybbreportForm", monthReport},
                                           FormCase{"yyybbreportForm_empty", emptyMonth},
                                           FormCase{"spxfhzreportForm", goodsSummary},
                                           FormCase{"spxfmxreportForm", goodsDetail},
                                           FormCase{"spkcreportForm", stock},
                                           FormCase{"spjthreportForm", movements},
                                           FormCase{"jzdcxreportForm", billStates},
                                           FormCase{"skmxreportForm", cashierTakings},
                                           FormCase{"bkxfmxreportForm", leftGuests}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every "合计：" of the bill and goods reports is the sum of the lines above it, with what of
// it comes from voided bills (and recharges) in the notes under it: on the page, in the
// export.
struct SumCase {
    const char* name;
    std::function<ReportForm(Queries&, const Context&, TkavoDMForm&)> build;
    QStringList notes;
};
class SummedLines : public Queries, public ::testing::WithParamInterface<SumCase> {
public:
    Context context() { return ctx(); }
};
// Cuts a text line such as "detail: a | b" into its fields. Only the first ": " ends the label;
// later ones stay in the fields, and the full-width colon of "合计：" is not touched.
QStringList fieldsOf(const QString& line) {
    return line.section(": ", 1).split(" | ");
}
// Works from the printed text alone: it adds up the detail lines and compares the sum with the
// summary line. Rounding that happens only in print would therefore show as a difference.
TEST_P(SummedLines, TotalIsTheSumOfThePrintedLines) {
    const ReportForm form = GetParam().build(*this, context(), dm());
    const QStringList text = prepareReport(form).toText().split('\n');
    QStringList summary;
    // Kept in cents rather than doubles, so that the sums can be compared for equality.
    QVector<Cents> sums(form.columns.size());
    int lines = 0;
    for (const QString& l : text) {
        if (l.startsWith("summary: ")) summary = fieldsOf(l);
        if (!l.startsWith("detail: ")) continue;
        ++lines;
        const QStringList f = fieldsOf(l);
        // Only columns marked as summed are converted; the others hold names, dates or prices
        // whose sum would mean nothing.
        for (int c = 0; c < form.columns.size(); ++c)
            if (form.columns[c].sum) sums[c] += Cents(f[c].toDouble());
    }
    // Has to stop the test when it fails, since the loop below indexes the summary by column. A
    // report without a summary line ends here.
    ASSERT_EQ(summary.size(), form.columns.size());
    EXPECT_GT(lines, 2);
    int summed = 0;
    for (int c = 0; c < form.columns.size(); ++c) {
        if (!form.columns[c].sum) continue;
        ++summed;
        EXPECT_EQ(Cents(summary[c].toDouble()), sums[c]) << form.columns[c].heading.toStdString();
        // The same total worked out from the form's data instead of its text; the two ways must
        // agree to the cent.
        EXPECT_EQ(Cents(columnTotal(form, c)), sums[c]) << form.columns[c].heading.toStdString();
    }
    // Without a summed column the loop above would check nothing and still pass.
    EXPECT_GE(summed, 1);
    // The notes are compared as a whole list, so an extra, missing or swapped note fails too. The
    // 8 is the length of "footer: ".
    QStringList footer;
    for (const QString& l : text)
        if (l.startsWith("footer: ")) footer << l.mid(8);
    EXPECT_EQ(footer, GetParam().notes);
}
// The figures are those of bill ZD202611150002: 1100 credited, 100 of it given, 1000 paid in cash.
const QString rechargeNote =
    "其中充值卡充值 1 笔：消费金额 1100.00，优惠金额 100.00，实收金额 1000.00，现金 1000.00。";
const QString voidNote = "其中退单 1 笔：消费金额 80.00。";
INSTANTIATE_TEST_SUITE_P(
    Forms, SummedLines,
    ::testing::Values(
        SumCase{.name = "day", .build = dayReport, .notes = {rechargeNote, voidNote}},
        SumCase{.name = "month", .build = monthReport, .notes = {rechargeNote, voidNote}},
        SumCase{.name = "cashier", .build = cashierTakings, .notes = {rechargeNote, voidNote}},
        SumCase{
            .name = "goodsSummary",
            .build = goodsSummary,
            .notes = {"其中退单 1 笔：销售数量 5，销售金额 50.00（退单的商品已出库，计入合计）。"}},
        SumCase{.name = "goodsDetail",
                .build = goodsDetail,
                .notes =
                    {"其中退单 1 笔：消费数量 5，应收金额 50.00（退单的商品已出库，计入合计）。"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The sheet of an exported workbook, as XML.
QString sheetXml(const QString& path) {
    QProcess unzip;
    unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    if (!unzip.waitForFinished(10000)) return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

TEST_F(Queries, ExportedMonthHoldsTheReportTotals) {
    const ReportForm form = monthReport(*this, ctx(), dm());
    QTemporaryDir dir;
    const QString path = dir.filePath("month.xlsx");
    QString error;
    ASSERT_TRUE(writeXlsx(form, path, &error)) << error.toStdString();
    const QString xml = sheetXml(path);
    ASSERT_FALSE(xml.isEmpty());
    // Row 5 holds the column headings, rows 6–9 the four days, row 10 the totals.
    for (const char* cell :
         {"<c r=\"B10\" s=\"3\"><v>1830.1</v>", "<c r=\"D10\" s=\"3\"><v>1090</v>",
          "<c r=\"J10\" s=\"3\"><v>1000</v>"})
        EXPECT_TRUE(xml.contains(cell)) << cell << "\n" << xml.toStdString();
    const PreparedReport printed = prepareReport(form);
    EXPECT_TRUE(printed.toText().contains("合计： | 1830.10 | 160.10 | 1090.00"));
}

// Amounts go to the sheet as the exact cents the page shows, never with a double's noise.
TEST_F(Queries, ExportWritesExactCents) {
    // 0.1 + 0.2 as a double is 0.30000000000000004, which would reach the sheet in full if it were
    // not rounded to cents.
    addBill({.number = "ZD202611250001",
             .state = "已结帐",
             .paid = at(11, 25, 12),
             .consumed = 8522.45,
             .discount = 0.1 + 0.2,
             .received = 8522.15,
             .signedOff = 0,
             .cash = 8522.15,
             .card = 0});
    const ReportForm form = dayReport(*this, ctx(), dm());
    QTemporaryDir dir;
    const QString path = dir.filePath("day.xlsx");
    ASSERT_TRUE(writeXlsx(form, path));
    const QString xml = sheetXml(path);
    // The last three are totals with the fixture's bills: 1830.1 + 8522.45 = 10352.55, 160.1 + 0.3
    // = 160.4 and 1090 + 8522.15 = 9612.15.
    for (const char* value : {"<v>8522.45</v>", "<v>0.3</v>", "<v>8522.15</v>", "<v>10352.55</v>",
                              "<v>160.4</v>", "<v>9612.15</v>"})
        EXPECT_TRUE(xml.contains(value)) << value;
    // Long runs of zeros or nines are the trace of a double written with its rounding error, in
    // whichever cell it may be.
    EXPECT_FALSE(xml.contains("0000000")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("9999999"));
}

TEST_F(Queries, ExportAsksForAFileAndCancelWritesNothing) {
    const ReportForm form = monthReport(*this, ctx(), dm());
    ScriptedFilePicker files;
    // No answer has been scripted yet, which the picker reports as a cancelled dialog. The caption
    // proves that the question was asked.
    EXPECT_FALSE(exportToSpreadsheet(form, nullptr, files, prompter));
    EXPECT_EQ(files.captions(), QStringList({"导出"}));
    QTemporaryDir dir;
    // The name is given without an ending, and the file must appear with .xlsx added.
    files.answer(dir.filePath("月报"));
    EXPECT_TRUE(exportToSpreadsheet(form, nullptr, files, prompter));
    EXPECT_TRUE(QFile::exists(dir.filePath("月报.xlsx")));
    // The folder does not exist, so the write fails. Unlike a cancel, this has to be told to the
    // user.
    files.answer("/no/such/folder/x.xlsx");
    EXPECT_FALSE(exportToSpreadsheet(form, nullptr, files, prompter));
    EXPECT_EQ(prompter.lastKind(), "error");
}

// The gateway: a refused right stops before the window is touched.
TEST_F(Queries, GatewayRefusesWithoutTheRight) {
    // The operator exists but is given no rights.
    exec("INSERT INTO [操作人员] ([操作人员],[操作密码]) VALUES ('张三','1')");
    session.currentOperator = "张三";
    TyycxForm gateway(ctx());
    ScriptedFilePicker files;
    TyybbForm report(ctx(), files, &gateway);
    bool prepared = false;
    // The target only needs an opening function here; it sets a flag instead of showing a window.
    gateway.setTarget("fcShapeBtn7",
                      {.prepare = {}, .window = nullptr, .open = [&] { prepared = true; }});
    // A button is enabled by having a target, not by the right to use it. The right is checked at
    // the click, which is why the refused operator can still press this one.
    EXPECT_TRUE(gateway.button("fcShapeBtn7")->isEnabled());
    EXPECT_FALSE(gateway.button("fcShapeBtn4")->isEnabled());
    test::click(gateway.button("fcShapeBtn7"));
    EXPECT_FALSE(prepared);
    EXPECT_EQ(prompter.last(), "对不起，您无权进行营业报表操作！");
    // The same gateway now lets the click through: the operator is looked up at each click, not
    // remembered from the time the window was built.
    session.currentOperator = code::superUser;
    test::click(gateway.button("fcShapeBtn7"));
    EXPECT_TRUE(prepared);
}

// A window whose opening read fails is not opened: the gateway shows the driver's text once,
// and the reads after the failed one are not run (the day report's month query among them).
// The goods summary is written, not read: its failed write is told once and the window opens
// on empty lists, the detail not read.
struct FailedOpening {
    const char* button;
    const char* table;            // dropped before the button is clicked
    const char* opens = nullptr;  // the window that opens all the same
};

class GatewayOpening : public Queries, public ::testing::WithParamInterface<FailedOpening> {};

// Wires the windows to the gateway, drops one table, clicks, and then compares the windows that
// opened and the messages shown.
TEST_P(GatewayOpening, ShowsOneMessageAndOpensNothing) {
    // The gateway is declared before the windows it is handed to, so they are destroyed before it.
    TyycxForm gateway(ctx());
    ScriptedFilePicker files;
    TsymxcxForm takings(ctx(), files, &gateway);
    TbkxfmxForm guests(ctx(), files, &gateway);
    TjzdcxForm bills(ctx(), files, &gateway);
    TspxftjForm goods(ctx(), files, &gateway);
    TkcsptjForm stock(ctx(), files, &gateway);
    TyybbForm report(ctx(), files, &gateway);
    // The inner function captures the window pointer by value, because it runs at the click, long
    // after this call's parameter is gone.
    const auto target = [&](const char* button, auto* window) {
        gateway.setTarget(
            QLatin1String(button),
            {.prepare = [window] { window->prepare(); }, .window = window, .open = {}});
    };
    target("fcShapeBtn1", &takings);
    target("fcShapeBtn2", &guests);
    target("fcShapeBtn3", &bills);
    target("fcShapeBtn5", &goods);
    target("fcShapeBtn6", &stock);
    target("fcShapeBtn7", &report);
    // Dropped after the windows are built and before the click, so the failure falls into
    // prepare() and not into a constructor.
    db().run(QStringLiteral("DROP TABLE [%1]").arg(QString::fromUtf8(GetParam().table)));
    // Any window that opens anyway is closed and counted, so the test cannot hang on it.
    QStringList opened;
    // An opened modal window would keep the click from returning. The timer fires inside that
    // window's own event loop, notes its name and closes it.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened << w->objectName();
            w->close();
        }
    });
    test::click(gateway.button(QLatin1String(GetParam().button)));
    // If no window opened, the timer is still waiting. It must fire now, while the list it
    // captures by reference exists.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, GetParam().opens ? QStringList{GetParam().opens} : QStringList());
    // Exactly one message: a second one would mean that a further read was tried after the failed
    // one. The texts are printed on failure to show which.
    ASSERT_EQ(prompter.messages().size(), 1) << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(prompter.lastKind(), "error");
    EXPECT_FALSE(prompter.last().isEmpty());
    if (GetParam().opens) {
        EXPECT_FALSE(dm().ADODS_spxfhz.isOpen());
        EXPECT_FALSE(dm().ADOQ_spxfmx.isOpen());  // the detail was not read
    }
}

// Tables are chosen so that the first access of each window fails. Only the goods window is
// expected to open all the same.
INSTANTIATE_TEST_SUITE_P(
    Windows, GatewayOpening,
    ::testing::Values(FailedOpening{.button = "fcShapeBtn1", .table = "结帐单"},
                      FailedOpening{.button = "fcShapeBtn2", .table = "顾客消费"},
                      FailedOpening{.button = "fcShapeBtn3", .table = "结帐状态"},
                      FailedOpening{
                          .button = "fcShapeBtn5", .table = "结帐清单", .opens = "spxftjForm"},
                      FailedOpening{.button = "fcShapeBtn6", .table = "商品类别"},
                      FailedOpening{.button = "fcShapeBtn7", .table = "结帐单"}));

// The report window as the gateway opens it: the month so far, every bill, the chart.
TEST_F(Queries, ReportWindowOpensOnTheMonthSoFar) {
    // The clock says noon, yet the expected six bills include those paid at 18:00 and 23:59:59:
    // the period starts with the month and runs to the end of today.
    clock.set(at(11, 30, 12));
    ScriptedFilePicker files;
    TyybbForm form(ctx(), files);
    form.prepare();
    EXPECT_EQ(dm().ADODS_ryybb.recordCount(), 6);
    EXPECT_EQ(dm().ADODS_yyybb.recordCount(), 4);
    // The day list's payment-way columns are captioned with the ways' names.
    QStringList titles;
    const QAbstractItemModel* days = form.findChild<QTableView*>("DBGrid1")->model();
    for (int c = 0; c < days->columnCount(); ++c)
        titles << days->headerData(c, Qt::Horizontal).toString();
    // The list is searched for a whole caption, the joined text below for a fragment, so the
    // generic caption is not allowed even as part of a longer one.
    EXPECT_TRUE(titles.contains("微信支付")) << titles.join(',').toStdString();
    EXPECT_TRUE(titles.contains("支付宝")) << titles.join(',').toStdString();
    EXPECT_FALSE(titles.join(',').contains("支付方式1")) << titles.join(',').toStdString();
    // Changes the choice of bills and asks again for the month. Only the hung bill of the 15th is
    // left, with its 200.
    auto* hung = form.findChild<QRadioButton*>("RadioButton7");
    ASSERT_TRUE(hung);
    test::click(hung);
    test::click(form.findChild<QToolButton*>("SpeedButton4"));
    EXPECT_EQ(dm().ADODS_yyybb.recordCount(), 1);
    EXPECT_DOUBLE_EQ(form.logic().monthTotals().consumed, 200);
    EXPECT_TRUE(form.findChild<QLabel*>("Label2")->text().startsWith("合计：消费金额 200.00  "));
    QTemporaryDir dir;
    files.answer(dir.filePath("day.xlsx"));
    test::click(form.findChild<QToolButton*>("SpeedButton7"));  // "导出" on the day page
    EXPECT_TRUE(QFile::exists(dir.filePath("day.xlsx")));
    // The month's new choice does not touch the day page. Its sheet has the headings in row 5, six
    // bills in rows 6–11 and the total in row 12, still with the 1090 of every bill.
    EXPECT_TRUE(sheetXml(dir.filePath("day.xlsx")).contains("<c r=\"G12\" s=\"3\"><v>1090</v>"));
    form.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    test::click(form.findChild<QRadioButton*>("RadioButton5"));
    test::click(form.findChild<QToolButton*>("SpeedButton4"));
    if (const QString shots = test::shotsFolder(); !shots.isEmpty()) {
        form.resize(1024, 768);
        test::grabToPng(&form, shots + "/yybbForm.png");
    }
}

// Each query window as the gateway opens it: today's period, never the whole history.
TEST_F(Queries, QueryWindowsOpenOnToday) {
    // At 22:00 the free bill of 23:59:59 lies ahead, and the lists below still show it: today
    // means the whole day, not the time until now.
    clock.set(at(11, 30, 22));
    ScriptedFilePicker files;
    TjzdcxForm bills(ctx(), files);
    bills.prepare();
    EXPECT_EQ(column(dm().ADODS_jzdcx, "帐单号"),
              QStringList({"ZD202611300001", "ZD202611300002"}));
    TsymxcxForm takings(ctx(), files);
    takings.prepare();
    EXPECT_EQ(dm().ADODS_jzd.recordCount(), 2);
    EXPECT_EQ(takings.findChild<QComboBox*>("ComboBox1")->currentText(), "所有收银员");
    TspxftjForm goods(ctx(), files);
    goods.prepare();
    // Today's lines only: the water of the 15th is missing and the minimum charge is left out as
    // ever.
    EXPECT_EQ(column(dm().ADODS_spxfhz, "消费项目"), QStringList({"啤酒", "果盘", "足疗"}));
    TkcsptjForm stock(ctx(), files);
    stock.prepare();
    EXPECT_EQ(dm().ADODS_spjth.recordCount(), 1);
    TbkxfmxForm guests(ctx(), files);
    guests.prepare();
    // The five lines of bill ZD202611300001, here with the minimum charge, the return and the
    // gift. The day's other bill has no lines.
    EXPECT_EQ(dm().ADODS_ldxf.recordCount(), 5);
    if (const QString shots = test::shotsFolder(); !shots.isEmpty())
        for (QDialog* w :
             std::initializer_list<QDialog*>{&bills, &takings, &goods, &stock, &guests}) {
            w->resize(1024, 768);
            test::grabToPng(w, shots + "/" + w->objectName() + ".png");
        }
}

// A long preparation reports its progress and stops when told to.
TEST_F(Queries, PreparingAReportCanBeCancelled) {
    // The lines are entered on the 29th for a bill paid on the 30th. The query of the 29th finds
    // all 1200, so the detail goes by the time of the line and not by that of the payment.
    for (int i = 0; i < 1200; ++i)
        addLine("ZD202611300001", "矿泉水", 1, 5, at(11, 29, 10).addSecs(i));
    TspxftjLogic(ctx()).detail(Period::day(QDate(2026, 11, 29)), QString());
    const ReportForm form = spxfmxreportForm(dm().ADOQ_spxfmx, "a", "b");
    QList<int> seen;
    // The callback is told how many lines are done and answers whether to go on. It is asked at 0
    // and goes on, then at 500 and stops there.
    const PreparedReport stopped = prepareReport(form, [&](int done, int total) {
        EXPECT_EQ(total, 1200);
        seen << done;
        return done < 500;
    });
    EXPECT_TRUE(stopped.cancelled);
    // A cancelled report has no pages at all, so a half-finished one cannot be printed by mistake.
    EXPECT_EQ(stopped.pageCount(), 0);
    EXPECT_EQ(seen, QList<int>({0, 500}));
    const PreparedReport whole = prepareReport(form, [](int, int) { return true; });
    EXPECT_FALSE(whole.cancelled);
    EXPECT_GT(whole.pageCount(), 20);
}

// A long list is read page by page: the first page with the totals, the next ones as the grid
// scrolls, a print or an export reads the rest. A bill settled at another station after the
// first page is in none of the pages, so the pages still add up to the totals shown.
TEST_F(Queries, LongListsArePagedAndKeepToTheirTotals) {
    // With the six bills of the fixture the list has 456 rows, more than two pages of the query.
    addManyBills(450);
    TsymxcxLogic logic(ctx());
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, nov30), allCashiers, allPaymentWays));
    Dataset& list = dm().ADODS_jzd;
    EXPECT_EQ(list.recordCount(), queryPageRows);
    EXPECT_TRUE(list.canFetchMore());
    const double received = logic.totals().received;
    // 1090 from the fixture and 450 × 10.10 = 4545. The total covers the whole result although
    // only the first page of rows has been read.
    EXPECT_DOUBLE_EQ(received, 5635);

    // The newest bill of the month, settled elsewhere after the first page was read.
    auto other = m_db->openAnother();
    // Its time of 22:00 lies between rows of the first page. Pages cut by counting rows from the
    // top would now shift by one and repeat a row, which the check for duplicates below would
    // find.
    Query(*other,
          "INSERT INTO [结帐单] ([帐单号],[收款时间],[结帐状态],[消费金额],[实收金额],[收款人]) "
          "VALUES ('ZD202611300009','2026-11-30 22:00:00','已结帐',10,10,'超级用户')")
        .exec();

    // The grid reads the next page when scrolled to its end.
    DatasetModel model;
    model.setDataset(&list);
    ASSERT_TRUE(model.canFetchMore());
    model.fetchMore();
    EXPECT_EQ(model.rowCount(), 2 * queryPageRows);

    // Laying out the report reads the remaining pages into the same list, and the grid's model
    // grows with it to 456 rows.
    prepareReport(skmxreportForm(list, "a", "b", logic.totals()));
    EXPECT_FALSE(list.canFetchMore());
    EXPECT_EQ(model.rowCount(), 456);
    QStringList numbers = column(list, "帐单号");
    EXPECT_FALSE(numbers.contains("ZD202611300009"));
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 456);
    // Adds the rows one by one and must arrive at the total taken with the first page, 5635,
    // without the 10 settled in between.
    Cents sum = Cents::fromCount(0);
    for (int r = 0; r < list.recordCount(); ++r)
        sum += Cents(list.valueAt(r, "实收金额").toDouble());
    EXPECT_DOUBLE_EQ(sum.yuan(), received);
}

// A long list previews its first pages at once and lays out the rest in the background (or at
// once for the last page); the window's own list stays as the grid read it.
TEST_F(Queries, ALongListPreviewsItsFirstPagesAtOnce) {
    addManyBills(450);
    TsymxcxLogic logic(ctx());
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, nov30), allCashiers, allPaymentWays));
    const ReportForm form = skmxreportForm(dm().ADODS_jzd, "a", "b", logic.totals());
    ScriptedFilePicker files;
    // The line break in the search text makes sure that only line starts are counted, not the word
    // inside a field.
    const auto detailLines = [](const PreparedReport& r) { return r.toText().count("\ndetail: "); };
    // The layout is finished in two ways: by the button for the last page, and by leaving the
    // event loop to run.
    for (bool lastPageButton : {true, false}) {
        QPointer<TVornPreview> p = showPreview(form, nullptr, &files);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->report().finished());
        EXPECT_EQ(detailLines(p->report()), queryPageRows);
        // A page number names the total number of pages, so none is printed while the layout is
        // unfinished.
        EXPECT_FALSE(p->report().toText().contains("page-number"));
        EXPECT_EQ(dm().ADODS_jzd.recordCount(), queryPageRows);
        // The count is not given while it still grows.
        QLabel* count = p->findChild<QLabel*>("Label1");
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(), "第 1 页 / 共 … 页 (排版中)");
        if (const QString shots = test::shotsFolder(); !shots.isEmpty() && lastPageButton)
            test::grabToPng(p, shots + "/preview-long-list-first-pages.png");
        if (lastPageButton) {
            test::click(p->findChild<QToolButton*>("ToolButton8"));
        } else {
            // Each round lets the background layout advance. The limit ends the loop if the layout
            // never finishes, and the check below then fails instead of the test hanging.
            for (int i = 0; i < 1000 && !p->report().finished(); ++i)
                QCoreApplication::processEvents();
        }
        ASSERT_TRUE(p->report().finished());
        const PreparedReport& r = p->report();
        EXPECT_EQ(detailLines(r), 456);
        // The fixture plus 450 bills of 10.10: 1830.10 + 4545 = 6375.10 consumed and 1090 + 4545 =
        // 5635.00 received, with the discount unchanged.
        EXPECT_TRUE(r.toText().contains("summary: 合计： | 6375.10 | 160.10 | 5635.00"));
        // The same number fills both places, so this finds the line of the last page. It can only
        // be there once the final count is known.
        const QString last = QString("page-number: 第 %1 页，共 %1 页").arg(r.pageCount());
        EXPECT_TRUE(r.toText().contains(last)) << r.pageCount();
        EXPECT_EQ(p->state().pageCount(), r.pageCount());
        if (lastPageButton) {
            // Only the button moves the view to the end; a layout finished in the background does
            // not turn the page.
            EXPECT_EQ(p->state().page(), r.pageCount());
        }
        EXPECT_EQ(count->text(),
                  QString("第 %1 页 / 共 %2 页").arg(p->state().page()).arg(r.pageCount()));
        EXPECT_EQ(dm().ADODS_jzd.recordCount(), queryPageRows);
        delete p;
    }
}

// Waiting for the rest of a long list (the last page, a print, a PDF) shows its progress and
// stops at "取消": the preview stays where it was, nothing is written.
TEST_F(Queries, WaitingForALongListCanBeCancelled) {
    // Enough rows that the rest takes several steps to lay out, so the progress dialog appears and
    // can be cancelled between them.
    addManyBills(1500);
    TsymxcxLogic logic(ctx());
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, nov30), allCashiers, allPaymentWays));
    ScriptedFilePicker files;
    QTemporaryDir dir;
    QPointer<TVornPreview> p =
        showPreview(skmxreportForm(dm().ADODS_jzd, "a", "b", logic.totals()), nullptr, &files);
    ASSERT_TRUE(p);
    QStringList seen;
    QTimer cancel;
    // The click below returns only after the waiting is over, so the cancel has to come from a
    // timer that runs meanwhile. A dialog already cancelled is skipped, which keeps one entry per
    // dialog.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (auto* d = p->findChild<QProgressDialog*>(); d && !d->wasCanceled()) {
            seen << d->labelText();
            d->cancel();
        }
    });
    cancel.start(0);
    const int before = p->report().pageCount();
    test::click(p->findChild<QToolButton*>("ToolButton8"));
    EXPECT_FALSE(p->report().finished());
    EXPECT_EQ(p->state().page(), 1);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith("正在排版")) << seen[0].toStdString();
    // Pages laid out before the cancel may stay; the preview must not lose any.
    EXPECT_GE(p->report().pageCount(), before);

    files.answer(dir.filePath("收款"));
    test::click(p->findChild<QToolButton*>("ToolButton12"));  // stops at the layout again
    EXPECT_FALSE(QFile::exists(dir.filePath("收款.pdf")));
    cancel.stop();
    // Cancelling ends only the waiting. The background layout goes on, and with the event loop
    // running it reaches the end.
    for (int i = 0; i < 10000 && !p->report().finished(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(p->report().finished());
    seen.clear();
    cancel.start(0);
    files.answer(dir.filePath("收款"));
    // Nothing is left to lay out now, so the dialog belongs to the saving of the pages, as its
    // different text shows. A cancel there must leave no partial file behind.
    test::click(p->findChild<QToolButton*>("ToolButton12"));  // the pages, stopped while saved
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].startsWith("正在保存第 1 页，共 ")) << seen[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("收款.pdf")));
    delete p;
}

// A query running longer than half a second shows its progress; "取消" there stops the
// statement, and the list stays as it was with no message. A short query shows nothing.
TEST_F(Queries, ALongQueryShowsItsProgressAndCancelStopsIt) {
    TsymxcxLogic logic(ctx());
    ASSERT_TRUE(logic.query(Period::ofDays(nov1, nov30), allCashiers, allPaymentWays));
    Dataset& list = dm().ADODS_jzd;
    const QStringList before = column(list, "帐单号");
    ASSERT_EQ(before.size(), 6);
    QDialog window;
    QStringList seen;
    QTimer cancel;
    // Polls every 20 ms while the statement runs. The dialog may exist before it is shown, so it
    // is pressed only when visible, as a user could do it.
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto* d = window.findChild<QProgressDialog*>("QueryProgress");
        if (!d || !d->isVisible() || d->wasCanceled()) return;
        seen << d->labelText();
        test::click(d->findChild<QPushButton*>());
    });
    cancel.start(20);
    // The list is named so that it can be put back: the function closes it and replaces its
    // statement before the cancel comes. The result is false if the query was stopped.
    const bool done = runLongQuery(&window, db(), {&list}, [&] {
        list.close();
        // Counts two thousand million generated rows, which needs no test data and runs far beyond
        // the half second.
        list.setSql(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
            "i < 2000000000) SELECT count(*) AS c FROM n");
        list.open();
    });
    EXPECT_FALSE(done);
    EXPECT_EQ(seen, QStringList{"正在查询，请稍候……"});
    // The six rows are back although the list had been closed and given another statement.
    EXPECT_EQ(column(list, "帐单号"), before);
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);

    // A short query on the same list succeeds, and the count of seen dialogs stays at 1, so none
    // was shown for it.
    EXPECT_TRUE(runLongQuery(&window, db(), {&list}, [&] {
        logic.query(Period::ofDays(dec1, dec1), allCashiers, allPaymentWays);
    }));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(column(list, "帐单号"), QStringList{"ZD202612010001"});
}

// The month chart's labels fit: the highest amount whole on the left, the day labels never
// running together (a year's 365 days get one label every few days, dated "M/d").
TEST(MonthChartLabels, FitTheirRoom) {
    struct Case {
        QDate first;
        int days;
        int width;
        bool everyDay;
    };
    // 30 days on 1000 pixels leave about 33 for a day, enough for each label. A year leaves under
    // 3 and the narrow chart under 10, so labels must be skipped.
    for (const Case& c :
         {Case{.first = QDate(2026, 11, 1), .days = 30, .width = 1000, .everyDay = true},
          Case{.first = QDate(2025, 12, 1), .days = 365, .width = 1000, .everyDay = false},
          Case{.first = QDate(2026, 11, 1), .days = 30, .width = 300, .everyDay = false}}) {
        MonthChart chart;
        chart.resize(c.width, 200);
        QVector<DayBar> bars;
        // One high day among days of 10 sets the scale, so the top label is the widest amount.
        for (int d = 0; d < c.days; ++d)
            bars.push_back({c.first.addDays(d), d == 3 ? 79383.1 : 10.0});
        chart.setBars(bars);
        const MonthChart::Layout l = chart.layout();
        const QFontMetricsF fm(chart.font());
        EXPECT_EQ(l.topLabel, "79383.10");
        EXPECT_LE(fm.horizontalAdvance(l.topLabel), l.area.left() - 4);
        double widest = 0;
        for (const QString& label : l.labels)
            widest = std::max(widest, fm.horizontalAdvance(label));
        // The step in days times the width of a day is the room of one label; it must exceed the
        // widest by a fifth, so neighbours keep a gap.
        EXPECT_GE(l.labelStep * l.slot, widest * 1.2) << c.days << " " << c.width;
        EXPECT_EQ(l.labelStep == 1, c.everyDay) << l.labelStep;
        // The last day is labelled even when others are skipped. The year that starts on 1
        // December 2025 ends on 30 November 2026, hence "11/30"; a single month shows the bare
        // day.
        EXPECT_EQ(l.labels.value(c.days - 1), c.days > 31 ? "11/30" : "30");
    }
}

// A list and its totals read in one read transaction see one snapshot: a checkout committed
// at another station meanwhile is neither waited for nor half seen.
TEST_F(Queries, ReadsInOneTransactionSeeOneSnapshot) {
    // Has no upper end, so it counts the seven bills of the fixture, the one of 1 December
    // included.
    const QString count = "SELECT count(*) FROM [结帐单] WHERE [收款时间]>='2026-11-01 00:00:00'";
    ReadTransaction read(db());
    EXPECT_EQ(scalar(count).toInt(), 7);
    auto other = m_db->openAnother();
    Query insert(*other,
                 "INSERT INTO [结帐单] ([帐单号],[收款时间],[结帐状态],[消费金额],[实收金额]) "
                 "VALUES ('ZD202611300009','2026-11-30 12:00:00','已结帐',10,10)");
    insert.exec();  // commits at once, not blocked by the reader
    // Still 7 although the eighth bill is committed: the reader keeps the state of its first read
    // until the transaction ends.
    EXPECT_EQ(scalar(count).toInt(), 7);
    // Ends the snapshot. The next read sees the bill settled elsewhere, so the rows were only held
    // back and not lost.
    read.done();
    EXPECT_EQ(scalar(count).toInt(), 8);
}

}  // namespace
