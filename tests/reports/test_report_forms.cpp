// Each form shape is laid out from a small fixture database and compared, band by band, with
// its reference text in golden/. LANXI_UPDATE_GOLDEN=1 rewrites the references;
// LANXI_REPORT_PDF_DIR=<dir> also writes each report there as PDF for a look at the pages.

#include "EscPosDecoder.h"
#include "GoldenReport.h"
#include "TestDb.h"
#include "WidgetTest.h"
#include "app/Context.h"
#include "bills/xfmx.h"
#include "bills/xfzd.h"
#include "checkout/gzdjz.h"
#include "db/Formats.h"
#include "members/MemberReports.h"
#include "report/PreparedReport.h"
#include "report/ReceiptFromForm.h"
#include "report/ReportPainter.h"
#include "report/vornPreview.h"
#include "technicians/CommissionReports.h"
#include "technicians/fwstccxLogic.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace lanxi;

namespace {

// Builds report forms from rows in the fixture database and checks them as laid-out pages, as PDF
// and as receipt printer text. A FormCase pairs a name with a builder: the test hands it the
// fixture and the data module, and the builder adds the rows it needs, opens a dataset where it
// uses one and returns the form. prepareReport() lays that form out, while receiptFromForm() and
// receiptBytes() turn it into printer bytes. Four builders serve both suites, so changing their
// rows alters two sets of references. The forward declaration is needed because FormCase names
// ReportForms, which is itself parameterised by FormCase.
class ReportForms;

struct FormCase {
    // Names both the reference text and the test instance, so it must be unique within its suite
    // and hold only letters, digits and underscores, as GoogleTest demands of parameter names. The
    // pointer is not owned; the cases pass string literals.
    const char* name;
    // Called inside the running test, not when the cases are listed, because the rows can only be
    // written once the fixture exists. Builders without need of an argument still take both to fit
    // this signature.
    std::function<ReportForm(ReportForms&, TkavoDMForm&)> build;
};

// Everything is public because the builders are free functions that work on the fixture from
// outside. TEST_F cases share this class too, but they carry no parameter, so they must not call
// GetParam().
class ReportForms : public test::DbTest, public ::testing::WithParamInterface<FormCase> {
public:
    QDateTime now() const { return clock.now(); }
    // Assembled anew on each call from the same fixture members, so code given a Context and code
    // given dm() work on the same data module.
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    // An open bill on tag 101 with a few lines.
    void openTag101() {
        exec(
            "INSERT INTO [顾客开单] "
            "([帐单号],[手牌号],[押金金额],[消费金额],[进店时间],[结帐标志]) "
            "VALUES ('KD202612200001','101',0,0,:t,0)",
            {{"t", clock.now()}});
        // The amounts are 100 × 1, 98 × 2 and 5 × -1, so the tag comes to 291 over a total
        // quantity of 2. The returned bottle keeps its positive price and carries the minus sign
        // in the quantity. 泰式足疗 must stay on a single row, since transferTicket looks up its
        // number by that name.
        const char* items[] = {"T002包间", "泰式足疗", "矿泉水(退)"};
        const double prices[] = {100, 98, 5}, quantities[] = {1, 2, -1};
        for (int i = 0; i < 3; ++i)
            exec(
                "INSERT INTO [顾客消费] ([帐单号],[手牌号],[消费项目],[项目单价],[打折比例],"
                "[消费数量],[消费金额],[消费时间],[服务生],[记帐人]) VALUES ('KD202612200001',"
                "'101',:xm,:dj,1,:sl,:je,:t,'李芳','超级用户')",
                {{"xm", items[i]},
                 {"dj", prices[i]},
                 {"sl", quantities[i]},
                 {"je", prices[i] * quantities[i]},
                 {"t", clock.now()}});
    }
    // A commission entry of the day (kind 1 fixed per unit, 2 a share of the price).
    void commission(const QString& tech, const QString& item, int kind, double price, double qty,
                    double rate, int minutes) {
        // The meaning of the rate depends on the kind: with kind 1 it is an amount of money per
        // unit, with kind 2 a fraction of price × quantity. The price is stored as given, not
        // multiplied by the quantity.
        exec(
            "INSERT INTO [员工提成] ([标记编号], [技师编号], [技师姓名], [服务项目], [服务时间], "
            "[帐单号], [手牌号], [数量], [消费金额], [打折比例], [提成比例], [提成类别], "
            "[提成类型]) VALUES (0, :bh, :xm, :xmmc, :sj, 'KD202612200001', '101', :sl, :je, 1, "
            ":bl, :lb, '轮单')",
            {{"bh", tech},
             {"xm", tech == "01" ? "李芳" : "王丽"},
             {"xmmc", item},
             {"sj", clock.now().addSecs(-60 * minutes)},
             {"sl", qty},
             {"je", price},
             {"bl", rate},
             {"lb", kind}});
    }
    // Technician 01 earns 15 × 1 = 15, 88 × 2 × 0.1 = 17.6 and 0.125 × 1 = 0.125, which is 32.725
    // before rounding and so tests the half-cent case. Technician 02 earns 168 × 0.15 = 25.2, and
    // the free item adds 0 but still counts as an entry.
    void commissions() {
        // The last argument is minutes before the clock's time. The earliest entry lies five hours
        // back, so the clock must stand at 05:00 or later for all five to fall on the day that the
        // commission cases query.
        commission("01", "足疗", 1, 68, 1, 15, 300);
        commission("01", "中式按摩", 2, 88, 2, 0.1, 200);
        commission("01", "采耳", 1, 48, 1, 0.125, 100);
        commission("02", "精油按摩", 2, 168, 1, 0.15, 90);
        commission("02", "足疗(赠)", 2, 0, 1, 0.1, 30);
    }
    Session session;
    NoBoard board;
    // Lets the builders execute SQL on the fixture database; scalarOf below does the same for
    // reading a single value.
    void run(const QString& sql, const QVariantMap& params) { exec(sql, params); }
    QVariant scalarOf(const QString& sql) { return scalar(sql); }
    // Adds one row to 新增消费 with its amount worked out as price × quantity. Every row goes on the
    // same bill number, whatever the tag, and a technician of "*" is used for goods that nobody
    // serves.
    void book(const QString& tag, const QString& item, double price, double qty,
              const QString& tech) {
        exec(
            "INSERT INTO [新增消费] ([帐单号], [手牌号], [消费项目], [单价], [数量], [金额], "
            "[服务生], "
            "[消费时间], [记帐人]) VALUES (:zdh, :sph, :xfxm, :dj, :sl, :je, :fws, :xfsj, :jzr)",
            {{"zdh", "KD202612200001"},
             {"sph", tag},
             {"xfxm", item},
             {"dj", price},
             {"sl", qty},
             {"je", price * qty},
             {"fws", tech},
             {"xfsj", clock.now()},
             {"jzr", "超级用户"}});
    }
    // Everything but the amount and the remark follows from n. With n = 2 and 136.5 the row gets
    // bill ZD202612200002, tag 102, discount 1.00, 135.50 received and a time 20 minutes before
    // now. The number is padded to two digits, so n should stay below 100 to keep its length.
    void settle(int n, double amount, const QString& remark) {
        exec(
            "INSERT INTO [结帐单] ([帐单号], [手牌号], [押金], [消费金额], [优惠金额], [实收金额], "
            "[收款方式], [收款时间], [收款人], [结帐状态], [结帐备注]) VALUES (:zdh, :sph, :yj, "
            ":xfje, "
            ":yhje, :ssje, '现金', :sksj, '超级用户', '已结帐', :jzbz)",
            {{"zdh", QString("ZD2026122000%1").arg(n, 2, 10, QChar('0'))},
             {"sph", QString::number(100 + n)},
             {"yj", 100.0},
             {"xfje", amount},
             {"yhje", 0.5 * n},
             {"ssje", amount - 0.5 * n},
             {"sksj", clock.now().addSecs(-600 * n)},
             {"jzbz", remark}});
    }
};

// The technician list as the technician window prints it.
ReportForm technicians(ReportForms&, TkavoDMForm& dm) {
    // Needs no rows of its own: it prints the technicians already in the fixture database.
    dm.ADODS_jsgl.open();
    ReportForm f = ReportForm::a4("fwsxxreportForm", "服务生信息", dm.ADODS_jsgl);
    f.page = PageSetup::a4Portrait(10);
    // Each column takes the printed heading first and the dataset field second. The two may
    // differ, as in 服务等级 over the field 技师类型, or in the heading spaced out with blanks over 描述.
    f.columns = {
        ReportColumn::text("编号", "编号"),         ReportColumn::text("姓名", "姓名"),
        ReportColumn::text("性别", "性别"),         ReportColumn::text("服务等级", "技师类型"),
        ReportColumn::text("联系方式", "联系方式"), ReportColumn::text("身份证号", "身份证号"),
        ReportColumn::text("描    述", "描述")};
    f.showSummary = false;
    return f;
}

// Sixty items over two A4 pages, with a date range line and sums.
ReportForm itemsWithSums(ReportForms& self, TkavoDMForm& dm) {
    const char* items[] = {"足疗", "泰式足疗", "矿泉水", "精油按摩", "果盘"};
    const double prices[] = {68, 98, 5, 168, 38};
    // Tags run from 101 to 125, items repeat every five rows and quantities every three. Over 60
    // rows each item is thus sold 24 times, which gives sums of 120 for the quantity and 24 × (68
    // + 98 + 5 + 168 + 38) = 9048 for the amount. The PDF test relies on these rows filling
    // exactly two pages.
    for (int i = 0; i < 60; ++i)
        self.book(QString::number(101 + i % 25), items[i % 5], prices[i % 5], 1 + i % 3,
                  i % 5 == 2 ? "*" : "01");
    dm.ADODS_xzxf.open();
    ReportForm f = ReportForm::a4("spxfmxreportForm", "商品消费明细表", dm.ADODS_xzxf);
    f.headingLines = {"统计时间：2026-12-20 至 2026-12-20", "操作员：超级用户"};
    f.columns = {ReportColumn::text("手牌号", "手牌号"),
                 ReportColumn::text("消费项目", "消费项目"),
                 ReportColumn::money("单价", "单价"),
                 ReportColumn::number("数量", "数量").summed(),
                 ReportColumn::money("金额", "金额").summed(),
                 ReportColumn::text("服务生", "服务生"),
                 ReportColumn::dateTime("消费时间", "消费时间", fmt::dateTime)};
    return f;
}

// The cashier's receipts across an A4 landscape page; a long remark wraps in its field.
ReportForm receiptsLandscape(ReportForms& self, TkavoDMForm& dm) {
    // The three receipts sum to 300 in deposits, 502.50 in consumption, 3.00 in discounts and
    // 499.50 received. The short "*" remarks around the long one show rows of different height on
    // the same page.
    self.settle(1, 268, "*");
    self.settle(2, 136.5, "老顾客，经理同意抹零，另赠送果盘一份，下次来店时请前台提醒续卡优惠活动");
    self.settle(3, 98, "*");
    dm.ADODS_jzd.open();
    ReportForm f = ReportForm::a4("skmxreportForm", "收银员收款明细", dm.ADODS_jzd, true);
    f.headingLines = {"收银员：超级用户"};
    f.columns = {ReportColumn::text("结帐单号", "帐单号"),
                 ReportColumn::text("手牌号", "手牌号"),
                 ReportColumn::money("押金", "押金").summed(),
                 ReportColumn::money("消费金额", "消费金额").summed(),
                 ReportColumn::money("优惠金额", "优惠金额").summed(),
                 ReportColumn::money("实收金额", "实收金额").summed(),
                 ReportColumn::text("收款方式", "收款方式"),
                 ReportColumn::dateTime("收款时间", "收款时间", fmt::dateTime),
                 ReportColumn::text("收款人", "收款人"),
                 ReportColumn::text("结帐备注", "结帐备注").width(40)};
    // The last column has a set width, which is what forces the long remark onto several lines.
    return f;
}

// The consumption ticket on the 58 mm roll: its length grows with the rows.
ReportForm consumptionTicket(ReportForms& self, TkavoDMForm& dm) {
    self.book("101", "泰式足疗", 98, 1, "01");
    self.book("101", "矿泉水", 5, 2, "*");
    self.book("101", "精油按摩(赠)", 0, 1, "02");
    dm.ADODS_xzxf.open();
    // The page length depends on the row count, so the rows must be in and the dataset open before
    // the form is made. Three rows give 56 + 6 × 3 = 74. The sums are 4 for the quantity and 98 +
    // 10 + 0 = 108 for the amount.
    const int rows = dm.ADODS_xzxf.recordCount();
    ReportForm f = ReportForm::receipt("xfdjreportForm", "消费单据", dm.ADODS_xzxf, 56 + 6 * rows);
    f.page.marginsMm = QMarginsF(8, 6, 6, 8);
    f.title = "顾客新增消费单";
    f.headingLines = {"手牌号：101"};
    f.columns = {ReportColumn::text("消费项目", "消费项目"),
                 ReportColumn::number("数量", "数量").summed(),
                 ReportColumn::money("金额", "金额").summed()};
    f.summaryLabel = "合计";
    // Cutting the first two characters off the shared format shortens a leading yyyy to yy, which
    // saves room on the narrow roll.
    f.footerLines = {"消费时间：" + self.now().toString(fmt::dateTime.mid(2))};
    return f;
}

// The checkout receipt: two title lines, label lines above and below the items, values flush
// right, a centred farewell; 80 + 6 × rows long.
ReportForm checkoutReceipt(ReportForms& self, TkavoDMForm& dm) {
    const char* items[][4] = {{"101", "泰式足疗", "01", "98"},
                              {"101", "矿泉水", "*", "10"},
                              {"102", "101包间", "*", "120"}};
    int n = 0;
    for (const auto& it : items)
        self.run(
            "INSERT INTO [临时结帐单] ([编号], [手牌号], [消费项目], [服务生], [消费金额]) VALUES "
            "(:bh, :sph, :xfxm, :fws, :xfje)",
            {{"bh", ++n},
             {"sph", it[0]},
             {"xfxm", it[1]},
             {"fws", it[2]},
             {"xfje", QString(it[3]).toDouble()}});
    // Opened after the inserts, as its record count sets the length below: 80 + 6 × 3 = 98.
    dm.ADODS_tmpjzd.open();
    ReportForm f = ReportForm::receipt("jzdreportForm", "结帐单", dm.ADODS_tmpjzd,
                                       80 + 6 * dm.ADODS_tmpjzd.recordCount());
    f.title = "兰溪足浴城\n欢迎光临";
    f.headingLines = {"会员姓名:普通宾客", "结帐单号:ZD202612200001", "收 银 员:超级用户",
                      "收银时间:" + self.now().toString("yy-MM-dd HH:mm:ss")};
    f.columns = {ReportColumn::text("手牌", "手牌号"), ReportColumn::text("消费项目", "消费项目"),
                 ReportColumn::text("服务生", "服务生"), ReportColumn::money("金额", "消费金额")};
    f.showSummary = false;
    // These figures are fixed text, not sums taken from the dataset, and have to be kept in step
    // with the rows by hand: 98 + 10 + 120 = 228, less 8 gives 220. A ReportLine with two parts
    // sets the second flush right.
    f.footerLines = {ReportLine("合计:", "228.00"),  ReportLine("优惠:", "8.00"),
                     ReportLine("实收:", "220.00"),  ReportLine("卡内余额:", "0.00"),
                     ReportLine("押金:", "0.00"),    "联系电话：0579-88886666",
                     ReportLine::centred("谢谢惠顾")};
    return f;
}

// An empty list still gives title, headings and zero sums.
ReportForm emptyStock(ReportForms&, TkavoDMForm& dm) {
    dm.ADODS_kcsptj.open();
    // The filter names a category that no product has, so the dataset stays open, with its fields
    // known, but yields no rows.
    dm.ADODS_kcsptj.setFilter(Filter::eq("项目类别", "没有的类别"));
    ReportForm f = ReportForm::a4("spkcreportForm", "商品库存情况表", dm.ADODS_kcsptj);
    f.headingLines = {"商品类别：没有的类别"};
    f.columns = {ReportColumn::text("项目编码", "项目编码"),
                 ReportColumn::text("项目名称", "项目名称"),
                 ReportColumn::money("单价", "预设单价"),
                 ReportColumn::number("当前库存", "当前库存").summed(),
                 ReportColumn::money("库存总价", "库存总价").summed()};
    return f;
}

// The commission totals of the day as the commission query prints them.
ReportForm commissionTotals(ReportForms& self, TkavoDMForm& dm) {
    self.commissions();
    const Context ctx = self.ctx();
    const Period day = Period::day(QDate(2026, 12, 20));
    // Works out the totals for the period before the dataset that shows them is opened. The two
    // times passed to the report are plain text and must be changed together with the period.
    technicians::BuildCommissionTotals(ctx, day);
    dm.ADODS_ygtchz.open();
    return technicians::commissionTotalsReport(dm.ADODS_ygtchz, "2026-12-20 00:00:00",
                                               "2026-12-20 23:59:59");
}

// One technician's entries: their commissions add up to his total above (32.72).
ReportForm commissionDetail(ReportForms& self, TkavoDMForm& dm) {
    self.commissions();
    const Context ctx = self.ctx();
    const Period day = Period::day(QDate(2026, 12, 20));
    // Uses the same entries as commissionTotals, narrowed to technician 01. The number given here
    // and the name and number given to the report must belong to the same person, since the
    // heading values are passed separately from the rows.
    technicians::BuildCommissionDetail(ctx, "01", day);
    dm.ADODS_ygtcmx.open();
    return technicians::commissionDetailReport(dm.ADODS_ygtcmx, "李芳", "01");
}

// The recharge receipt on the 58 mm roll: label lines with the figures flush right.
ReportForm rechargeReceipt(ReportForms& self, TkavoDMForm&) {
    // No dataset is involved; the form is made from this record alone. Paid and credited differ on
    // purpose (500 against 600), so swapped fields would show in the reference, and the new
    // balance implies 50.50 before the recharge.
    RechargeReceipt r;
    r.receiptNumber = "ZD202612200003";
    r.memberNumber = "S001";
    r.memberName = "李大海";
    r.at = self.now();
    r.paid = 500;
    r.credited = 600;
    r.newBalance = 650.5;
    r.cashier = "超级用户";
    return hyczreportForm(r);
}

// Passed to both member summaries. Their rows are dated back from the fixture clock and should
// stay within these days.
const Period december = Period::ofDays(QDate(2026, 12, 1), QDate(2026, 12, 20));

// The month's recharges with the sums of paid and credited amounts.
ReportForm rechargeSummary(ReportForms& self, TkavoDMForm& dm) {
    const char* rows[][4] = {{"S001", "李大海", "500", "600"},
                             {"S002", "王小丫", "100", "120"},
                             {"S001", "李大海", "55.55", "66.66"}};
    int n = 0;
    // The counter dates the rows two, four and six days back, so each has its own time. The sums
    // are 500 + 100 + 55.55 = 655.55 paid and 600 + 120 + 66.66 = 786.66 credited; the odd cents
    // show that fractions are kept.
    for (const auto& r : rows)
        self.run(
            "INSERT INTO [会员充值] ([会员编号],[会员姓名],[充值时间],[本次充值金额],"
            "[折兑后金额],[收款人]) VALUES (:hybh,:hyxm,:czsj,:p,:q,'超级用户')",
            {{"hybh", r[0]},
             {"hyxm", r[1]},
             {"czsj", self.now().addDays(-2 * ++n)},
             {"p", QString(r[2]).toDouble()},
             {"q", QString(r[3]).toDouble()}});
    dm.ADODS_hycz.open();
    return hyczhzreportForm(dm.ADODS_hycz, december, "超级用户");
}

// A transfer's two rows add up to nothing.
ReportForm transferSummary(ReportForms& self, TkavoDMForm& dm) {
    // The sign decides the rest of the row: a negative amount becomes the 转出 row of the giving
    // member, a positive one the 转入 row of the receiver. Both amounts must be equal in size for
    // the sum to be zero.
    for (const auto& r : {std::pair{"S001", -80.5}, std::pair{"S002", 80.5}})
        self.run(
            "INSERT INTO [会员转帐] ([会员编号],[会员姓名],[转帐类型],[转帐金额],[转帐时间],"
            "[经手人]) VALUES (:hybh,:hyxm,:lx,:je,:sj,'超级用户')",
            {{"hybh", r.first},
             {"hyxm", r.second < 0 ? "李大海" : "王小丫"},
             {"lx", r.second < 0 ? "转出" : "转入"},
             {"je", r.second},
             {"sj", self.now()}});
    dm.ADODS_hyzz.open();
    return hyzzhzreportForm(dm.ADODS_hyzz, december, "超级用户");
}

// The exchange records with the sums of quantities and points.
ReportForm exchangeRecords(ReportForms& self, TkavoDMForm& dm) {
    // The columns are item code, name, quantity, points spent and points left. The member starts
    // from 100 points: 60 leave 40, then 40 leave 0. The sums are 3 for the quantity and 100 for
    // the points.
    const char* rows[][6] = {{"101", "矿泉水", "2", "60", "40"}, {"102", "可乐", "1", "40", "0"}};
    for (const auto& r : rows)
        self.run(
            "INSERT INTO [兑换商品记录] ([会员编号],[会员姓名],[兑换时间],[项目编码],"
            "[项目名称],[兑换数量],[兑换分数],[剩余积分]) VALUES ('S001','李大海',:sj,:bm,"
            ":mc,:sl,:fs,:sy)",
            {{"sj", self.now()},
             {"bm", r[0]},
             {"mc", r[1]},
             {"sl", QString(r[2]).toDouble()},
             {"fs", QString(r[3]).toInt()},
             {"sy", QString(r[4]).toInt()}});
    dm.ADODS_dhspjl.open();
    return dhspjlreportForm(dm.ADODS_dhspjl);
}

// Runs once for each case of the Shapes list. The builder writes its rows and returns the form,
// which is laid out while the fixture and its datasets are still alive.
TEST_P(ReportForms, MatchesItsReferenceText) {
    const FormCase& c = GetParam();
    test::expectMatchesGolden(prepareReport(c.build(*this, dm())), LANXI_GOLDEN_DIR, c.name);
}

// The transfer ticket on its 58 mm × 60 mm roll, printed after the row moved.
ReportForm transferTicket(ReportForms& self, TkavoDMForm&) {
    self.openTag101();
    // The database assigns the row number, so it is read back instead of assumed. The quantity 2
    // and amount 196 passed below repeat what openTag101 stored for this row.
    const qint64 id =
        self.scalarOf("SELECT [编号] FROM [顾客消费] WHERE [消费项目]='泰式足疗'").toLongLong();
    Context c = self.ctx();
    return bills::transferTicket(c, {id, "KD202612200001", "101", "泰式足疗", 2, 196}, "102");
}

// One tag's running consumption, with the time it was printed and two sums.
ReportForm consumptionDetail(ReportForms& self, TkavoDMForm&) {
    self.openTag101();
    Context c = self.ctx();
    // Selects the tag whose lines the report prints, so it must come first:
    // consumptionDetailReport gets only the context and no tag. EXPECT is used because ASSERT
    // returns without a value, which does not compile in a function that returns a form.
    EXPECT_TRUE(bills::showTagDetail(c, "101"));
    return bills::consumptionDetailReport(c);
}

// The hung bills with the sums of their four amounts.
ReportForm hungBills(ReportForms& self, TkavoDMForm& dm) {
    // The two bills consume 80.50 and 161.00 with discounts of 0.50 and 1.00, giving sums of
    // 241.50 and 1.50. Deposit and received amount are 0 on both.
    for (int i = 1; i <= 2; ++i)
        self.run(
            "INSERT INTO [结帐状态] ([会员编号],[会员姓名],[帐单号],[手牌号],[已收押金],"
            "[消费金额],[优惠金额],[实收金额],[结算时间],[结算状态]) VALUES (:hy,'王五',:zd,"
            "'101',0,:xf,:yh,0,:t,'挂帐')",
            {{"hy", QString("M00%1").arg(i)},
             {"zd", QString("ZD2026121900%1").arg(i, 2, 10, QChar('0'))},
             {"xf", 80.5 * i},
             {"yh", 0.5 * i},
             {"t", self.now().addDays(-1)}});
    dm.ADODS_gzd.open();
    // Takes no dataset argument; it reaches the one opened above through the context, which holds
    // the same data module.
    return hungBillsReport(self.ctx());
}

// Applies to every TEST_P of ReportForms, including the one defined further down, so a new case
// gets both the reference check and the paper check. A new entry needs its reference text written
// first.
INSTANTIATE_TEST_SUITE_P(Shapes, ReportForms,
                         ::testing::Values(FormCase{"technicians", technicians},
                                           FormCase{"a4_sums", itemsWithSums},
                                           FormCase{"a4_landscape", receiptsLandscape},
                                           FormCase{"receipt_58mm", consumptionTicket},
                                           FormCase{"checkout_receipt", checkoutReceipt},
                                           FormCase{"empty_list", emptyStock},
                                           FormCase{"commission_totals", commissionTotals},
                                           FormCase{"commission_detail", commissionDetail},
                                           FormCase{"transfer_ticket", transferTicket},
                                           FormCase{"consumption_detail", consumptionDetail},
                                           FormCase{"hung_bills", hungBills},
                                           FormCase{"recharge_receipt", rechargeReceipt},
                                           FormCase{"recharge_summary", rechargeSummary},
                                           FormCase{"transfer_summary", transferSummary},
                                           FormCase{"exchange_records", exchangeRecords}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every page of a report runs within its paper, and no field leaves its band.
TEST_P(ReportForms, EveryBandLiesWithinThePaper) {
    const PreparedReport report = prepareReport(GetParam().build(*this, dm()));
    const QRectF paper(QPointF(0, 0), report.page.sizeMm);
    for (const PreparedPage& page : report.pages)
        for (const PreparedBand& band : page.bands) {
            // The first cell's text identifies the band in a failure message; value(0) gives an
            // empty cell where a band has none, while an index would be out of range.
            EXPECT_TRUE(paper.contains(band.rectMm)) << band.cells.value(0).text().toStdString();
            for (const PreparedCell& cell : band.cells)
                EXPECT_TRUE(band.rectMm.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(cell.rectMm));
        }
}

// A field far longer than a receipt page runs on over the next pages; nothing is lost.
TEST_F(ReportForms, ABandTallerThanThePageGoesOnOverTheNextPages) {
    QString remark;
    // Numbering the notes makes every piece different, so a lost, repeated or swapped part changes
    // the joined text. The result is 271 characters long.
    for (int i = 0; i < 40; ++i) remark += QString("第%1条备注，").arg(i + 1);
    exec("UPDATE [技师] SET [描述]=:ms WHERE [编号]='02'", {{"ms", remark}});
    dm().ADODS_jsgl.open();
    ReportForm f = ReportForm::receipt("testreportForm", "技师备注", dm().ADODS_jsgl, 60);
    f.columns = {ReportColumn::text("编号", "编号"), ReportColumn::text("描述", "描述")};
    f.showSummary = false;
    const PreparedReport report = prepareReport(f);
    // More than two pages means that at least one page lies wholly between the start and the end
    // of the field, so the continuation itself has to continue.
    ASSERT_GT(report.pageCount(), 2);
    QString printed;
    const QRectF paper(QPointF(0, 0), report.page.sizeMm);
    for (const PreparedPage& page : report.pages)
        for (const PreparedBand& band : page.bands) {
            EXPECT_TRUE(paper.contains(band.rectMm));
            // Index 1 is the 描述 column. Pieces are joined in page order and compared exactly, so a
            // page break may neither drop a character nor add one.
            if (band.kind == BandKind::Detail)  // the other technicians have no description
                printed += band.cells[1].text();
        }
    EXPECT_EQ(printed, remark);
}

TEST_F(ReportForms, PdfHasOnePagePerPreparedPage) {
    const PreparedReport report = prepareReport(itemsWithSums(*this, dm()));
    ASSERT_EQ(report.pageCount(), 2);
    // Declared before the file, hence destroyed after it: the file is closed by the time the
    // directory is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath("r.pdf");
    ASSERT_TRUE(writePdf(report, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The search for "/Type /Page" also hits the "/Type /Pages" node of the page tree, so those
    // hits are taken off again: two pages and one node give 3 - 1 = 2. The count needs the page
    // objects to stand uncompressed in the file.
    EXPECT_EQ(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2);
}

}  // namespace

namespace {

// The receipt forms on the counter's receipt printer: the texts, figures and rows of their
// pages, within 32 and 48 columns.
class ReceiptForms : public ReportForms {};

// ReceiptForms is a suite of its own, so its cases run only this test and not those of
// ReportForms. The form is built once and then encoded for both paper widths, whose texts go into
// one reference under separate headings.
TEST_P(ReceiptForms, OnTheReceiptPrinterMatchTheirGoldenText) {
    const Receipt receipt = receiptFromForm(GetParam().build(*this, dm()));
    QString text;
    for (const int mm : {58, 80}) {
        PrinterSettings p;
        p.paperWidthMm = mm;
        const test::DecodedReceipt d = test::decodeEscPos(receiptBytes(receipt, p, false));
        for (const QString& line : d.lines)
            EXPECT_LE(escpos::columnsOf(line), p.paper().columns) << line.toStdString();
        text += QString("== %1mm\n").arg(mm) + d.lines.join('\n') + '\n';
    }
    // The prefix keeps these references apart from the layout references, as transfer_ticket and
    // recharge_receipt occur in both suites.
    const QString golden =
        QStringLiteral(LANXI_GOLDEN_DIR "/printer_") + GetParam().name + QStringLiteral(".txt");
    // Only the presence of the variable counts, so even a value of 0 rewrites the file. The inner
    // scope closes the file and flushes it before it is read again below.
    if (qEnvironmentVariableIsSet("LANXI_UPDATE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
    }
    QFile in(golden);
    // A reference that cannot be opened counts as empty text. The printed text has at least its
    // two width headings, so a missing file fails the test.
    EXPECT_EQ(text, in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString());
}

INSTANTIATE_TEST_SUITE_P(Receipts, ReceiptForms,
                         ::testing::Values(FormCase{"consumption_ticket", consumptionTicket},
                                           FormCase{"checkout_list", checkoutReceipt},
                                           FormCase{"transfer_ticket", transferTicket},
                                           FormCase{"recharge_receipt", rechargeReceipt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
