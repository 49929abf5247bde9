// A day of settlements by the ways beyond the four, read back through every window that reports
// takings: the handover, the day and month report, the cashier takings, the bill query, their
// printed forms and the export.

#include "CheckoutFixture.h"
#include "WidgetTest.h"

#include "app/kit/FilePicker.h"
#include "auth/hbdlLogic.h"
#include "checkout/PaymentWays.h"
#include "report/PreparedReport.h"
#include "report/ReportForm.h"
#include "report/XlsxExport.h"
#include "reports/jzdcx.h"
#include "reports/symxcx.h"
#include "reports/yybb.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::test;

namespace {

const QString wechatCode = QStringLiteral("134567890123456789");
const QString alipayCode = QStringLiteral("28765432109876543210");
const QString coupon = QStringLiteral("美团券");

// What an exported workbook holds: its sheet and its strings, as XML.
QString unzipped(const QString& path, const char* member) {
    QProcess unzip;
    unzip.start(s("unzip"), {s("-p"), path, s(member)});
    if (!unzip.waitForFinished(10000)) return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The cells of a grid as shown, by the column's caption, one line per row.
QStringList gridColumns(QWidget* window, const char* grid, const QStringList& captions) {
    auto* view = window->findChild<QTableView*>(s(grid));
    if (!view) return {s("no grid")};
    const QAbstractItemModel* m = view->model();
    QVector<int> at;
    for (const QString& caption : captions) {
        int found = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == caption) found = c;
        if (found < 0) return {s("no column ") + caption};
        at << found;
    }
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c : at) cells << m->index(r, c).data().toString();
        rows << cells.join(s(" "));
    }
    return rows;
}

// The printed form's "合计：" line and the lines under it.
QString summaryOf(const ReportForm& form) {
    for (const QString& l : prepareReport(form).toText().split(QLatin1Char('\n')))
        if (l.startsWith(s("summary: "))) return l.mid(9);
    return {};
}
QStringList footerOf(const ReportForm& form) {
    QStringList out;
    for (const QString& l : prepareReport(form).toText().split(QLatin1Char('\n')))
        if (l.startsWith(s("footer: "))) out << l.mid(8);
    return out;
}

// The cashier picks an entry of a drop-down list with the arrow keys.
void choose(QComboBox* box, const QString& item) {
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < box->count() && box->currentText() != item; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

class WayReports : public CheckoutTest {
public:
    // A bill of `amount` on tag 101, prepared; returns its state.
    CheckoutState bill(double amount, double deposit = 0) {
        return preparedBill({{s("足疗"), amount}}, deposit);
    }
    // Half by a scanned WeChat Pay code and half in cash, a coupon, Alipay over a deposit, and
    // one in cash; WeChat Pay takes a fee of 0.6 %, Alipay 0.38 %.
    void settleTheDay() {
        exec(s("UPDATE [支付方式] SET [启用]=:qy WHERE [名称]=:mc"),
             {{"qy", true}, {"mc", coupon}});
        exec(s("UPDATE [支付方式] SET [费率]=0.006 WHERE [名称]='微信支付'"));
        exec(s("UPDATE [支付方式] SET [费率]=0.0038 WHERE [名称]='支付宝'"));
        CheckoutState a = bill(100);
        ASSERT_EQ(pay(a, {.reference = wechatCode, .amount = 50, .cashTendered = 50}),
                  WayOutcome::Settled);
        CheckoutState b = bill(88.5);
        ASSERT_EQ(pay(b, {.way = coupon, .reference = s("MT9"), .amount = 98}),
                  WayOutcome::Settled);
        CheckoutState d = bill(66.66, 20);
        ASSERT_EQ(pay(d, {.reference = alipayCode, .amount = 46.66}), WayOutcome::Settled);
        CheckoutState e = bill(10.01);
        e.payment = 10.01;
        Context c = ctx();
        ASSERT_EQ(SettleCheckout(c, e, {}), SettleOutcome::Settled);
    }
    ScriptedFilePicker files;
};

const QStringList wayCaptions{payway::wechat, payway::alipay, QStringLiteral("美团券")};
const QStringList netLines{QStringLiteral("微信支付：金额 50.00，手续费 0.30，净额 49.70"),
                           QStringLiteral("支付宝：金额 46.66，手续费 0.18，净额 46.48"),
                           QStringLiteral("美团券：金额 88.50，手续费 0.00，净额 88.50"),
                           QStringLiteral("各支付方式合计：金额 185.16，手续费 0.48，净额 184.68")};

TEST_F(WayReports, EveryReportShowsEachWayAndTheDrawerOnlyTheCash) {
    settleTheDay();
    if (HasFatalFailure()) return;

    // The handover: each way on its own line, only the cash in the drawer.
    const ShiftFigures shift = currentShift(db(), clock.now());
    ASSERT_EQ(shift.ways.size(), 3);
    EXPECT_EQ(Cents(shift.ways[0].second), Cents(50));
    EXPECT_EQ(Cents(shift.ways[1].second), Cents(46.66));
    EXPECT_EQ(Cents(shift.ways[2].second), Cents(88.5));
    EXPECT_EQ(Cents(shift.cash), Cents(80.01));
    EXPECT_EQ(Cents(drawerAmount(shift, 0, 0)), Cents(80.01));

    // The day report: a line per bill, the ways in the totals line, their net under it.
    TyybbForm report(ctx(), files);
    report.prepare();
    EXPECT_EQ(gridColumns(&report, "DBGrid1", QStringList{s("现金")} << wayCaptions),
              (QStringList{s("50.00 50.00 0.00 0.00"), s("0.00 0.00 0.00 88.50"),
                           s("20.00 0.00 46.66 0.00"), s("10.01 0.00 0.00 0.00")}));
    const QString dayLine = report.findChild<QLabel*>(s("Label1"))->text();
    EXPECT_TRUE(dayLine.startsWith(
        s("合计：消费金额 265.17  优惠金额 0.00  实收金额 80.01  签单/抹零 0.00  现金 80.01  "
          "储值卡 0.00  代金券 0.00  信用卡 0.00  微信支付 50.00  支付宝 46.66  美团券 88.50\n")))
        << dayLine.toStdString();
    EXPECT_TRUE(dayLine.endsWith(netLines.join(QLatin1Char('\n')))) << dayLine.toStdString();
    const ReportForm day = report.dayReport();
    EXPECT_EQ(summaryOf(day),
              s("合计： | ---- | ---- | ---- | 265.17 | 0.00 | 80.01 | 0.00 | 50.00 | 46.66 | "
                "88.50 | ----"));
    EXPECT_EQ(footerOf(day), netLines);

    // Its export: the ways' captions, their totals on the totals row.
    QTemporaryDir dir;
    files.answer(dir.filePath(s("day.xlsx")));
    test::click(report.findChild<QToolButton*>(s("SpeedButton7")));
    const QString sheet = unzipped(dir.filePath(s("day.xlsx")), "xl/worksheets/sheet1.xml");
    const QString strings = unzipped(dir.filePath(s("day.xlsx")), "xl/sharedStrings.xml");
    for (const QString& caption : wayCaptions + netLines)
        EXPECT_TRUE(strings.contains(caption)) << caption.toStdString();
    // Row 5 the headings, rows 6–9 the bills, row 10 the totals (I–K the ways).
    for (const char* cell :
         {"<c r=\"I10\" s=\"3\"><v>50</v>", "<c r=\"J10\" s=\"3\"><v>46.66</v>",
          "<c r=\"K10\" s=\"3\"><v>88.5</v>", "<c r=\"G10\" s=\"3\"><v>80.01</v>"})
        EXPECT_TRUE(sheet.contains(s(cell))) << cell << "\n" << sheet.toStdString();

    // The month page: the day's line with a column per way, the totals the days' sums.
    report.findChild<QTabWidget*>(s("PageControl1"))->setCurrentIndex(1);
    test::click(report.findChild<QToolButton*>(s("SpeedButton4")));
    EXPECT_EQ(gridColumns(&report, "DBGrid2", QStringList{s("现金")} << wayCaptions),
              QStringList{s("80.01 50.00 46.66 88.50")});
    EXPECT_TRUE(report.findChild<QLabel*>(s("Label2"))
                    ->text()
                    .contains(s("信用卡 0.00  微信支付 50.00  支付宝 46.66  美团券 88.50")));
    EXPECT_EQ(summaryOf(report.monthReport()),
              s("合计： | 265.17 | 0.00 | 80.01 | 0.00 | 80.01 | 0.00 | 0.00 | 0.00 | 50.00 | "
                "46.66 | 88.50 | 0.00"));

    // The cashier takings: every way, then WeChat Pay alone (the split it took part in).
    TsymxcxForm takings(ctx(), files);
    takings.prepare();
    auto* ways = takings.findChild<QComboBox*>(s("ComboBox2"));
    QStringList items;
    for (int i = 0; i < ways->count(); ++i) items << ways->itemText(i);
    EXPECT_EQ(items, (QStringList{s("所有方式"), s("现金"), s("信用卡"), s("储值卡"), s("代金券"),
                                  s("联合")} +
                      wayCaptions));
    EXPECT_EQ(
        gridColumns(&takings, "DBGrid1", QStringList{s("收款方式"), s("现金")} << wayCaptions),
        (QStringList{s("现金 10.01 0.00 0.00 0.00"), s("支付宝 20.00 0.00 46.66 0.00"),
                     s("美团券 0.00 0.00 0.00 88.50"), s("联合 50.00 50.00 0.00 0.00")}));
    EXPECT_EQ(summaryOf(takings.report()),
              s("合计： | 265.17 | 0.00 | 80.01 | 0.00 | 80.01 | 0.00 | 0.00 | 0.00 | 50.00 | "
                "46.66 | 88.50 | ---- | ---- | ----"));
    choose(ways, payway::wechat);
    test::click(takings.findChild<QToolButton*>(s("SpeedButton1")));
    EXPECT_EQ(
        gridColumns(&takings, "DBGrid1", QStringList{s("收款方式"), s("现金")} << wayCaptions),
        QStringList{s("联合 50.00 50.00 0.00 0.00")});
    EXPECT_EQ(summaryOf(takings.report()),
              s("合计： | 100.00 | 0.00 | 50.00 | 0.00 | 50.00 | 0.00 | 0.00 | 0.00 | 50.00 | "
                "---- | ---- | ----"));

    // The bill query and its print.
    TjzdcxForm query(ctx(), files);
    query.prepare();
    EXPECT_EQ(gridColumns(&query, "DBGrid1", QStringList{s("实收金额")} << wayCaptions),
              (QStringList{s("50.00 50.00 0.00 0.00"), s("0.00 0.00 0.00 88.50"),
                           s("20.00 0.00 46.66 0.00"), s("10.01 0.00 0.00 0.00")}));
    EXPECT_EQ(summaryOf(query.report()),
              s("合计： | ---- | 20.00 | 265.17 | 80.01 | 50.00 | 46.66 | 88.50 | ---- | ----"));
}

// Without payments by the new ways the windows print and export as they always have: the way
// columns are in the grids (one per active way) and nowhere else.
TEST_F(WayReports, ADayWithoutThemPrintsAsBefore) {
    CheckoutState e = bill(10.01);
    e.payment = 20;
    Context c = ctx();
    ASSERT_EQ(SettleCheckout(c, e, {}), SettleOutcome::Settled);
    TyybbForm report(ctx(), files);
    report.prepare();
    EXPECT_EQ(gridColumns(&report, "DBGrid1", {payway::wechat, payway::alipay}),
              QStringList{s("0.00 0.00")});
    EXPECT_EQ(gridColumns(&report, "DBGrid1", {coupon}), QStringList{s("no column 美团券")});
    const QString line = report.findChild<QLabel*>(s("Label1"))->text();
    EXPECT_EQ(line, s("合计：消费金额 10.01  优惠金额 0.00  实收金额 10.01  签单/抹零 0.00  "
                      "现金 10.01  储值卡 0.00  代金券 0.00  信用卡 0.00"));
    const ReportForm day = report.dayReport();
    EXPECT_EQ(summaryOf(day),
              s("合计： | ---- | ---- | ---- | 10.01 | 0.00 | 10.01 | 0.00 | ----"));
    EXPECT_TRUE(footerOf(day).isEmpty());
    TjzdcxForm query(ctx(), files);
    query.prepare();
    EXPECT_EQ(summaryOf(query.report()), s("合计： | ---- | 0.00 | 10.01 | 10.01 | ---- | ----"));
}

}  // namespace
