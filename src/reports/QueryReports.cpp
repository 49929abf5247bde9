/*
 * Builds the printable forms of the business queries as descriptions: page, heading lines,
 * columns, totals and footer notes over a Dataset the caller passes by reference. The forms of
 * takings share helpers that make the columns and the totals from one Takings, and the two goods
 * forms share goodsColumns. Columns and totals meet by field name, so a name changed in one place
 * has to change in the other. No rows are read here; a form only points at its list.
 */
#include "reports/QueryReports.h"

#include "db/Formats.h"
#include "db/Money.h"

namespace lanxi {

namespace {
using columns::money;
using columns::number;
using columns::text;
// Hides columns::when in this namespace and fixes the pattern, so the time columns of these forms
// all print alike.
ReportColumn when(const char* heading, const char* field) {
    return columns::when(heading, field, fmt::dateTime);
}

QVector<ReportLine> rangeLines(const QString& fromLabel, const QString& from,
                               const QString& toLabel, const QString& to) {
    return {fromLabel + from, toLabel + to};
}

QString rangeLine(const QString& from, const QString& to) {
    return QStringLiteral("统计时间：") + from + QStringLiteral(" 至 ") + to;
}

// The figures of a Takings by the columns that show them.
QHash<QString, double> takingsTotals(const Takings& t) {
    // The keys are the list's field names, not the printed headings: the monthly form heads "充值金额"
    // as "其中充值" and still finds its total under "充值金额".
    return {{QStringLiteral("消费金额"), t.consumed}, {QStringLiteral("优惠金额"), t.discount},
            {QStringLiteral("实收金额"), t.received}, {QStringLiteral("签单/抹零"), t.signedOff},
            {QStringLiteral("现金"), t.cash},         {QStringLiteral("储值卡"), t.card},
            {QStringLiteral("代金券"), t.voucher},    {QStringLiteral("信用卡"), t.credit},
            {QStringLiteral("充值金额"), t.recharged}};
}

// The summed takings columns, named as the totals are: what was consumed, the discount, what
// was received and signed off, then (withWays) what came in each way.
QVector<ReportColumn> takingsColumns(bool withWays) {
    QVector<ReportColumn> cols;
    // A length of -1 makes mid() return the whole list, so withWays adds the fields after the
    // first four. The order of takingsFields() therefore decides which columns the short form
    // prints.
    for (const QString& c : takingsFields().mid(0, withWays ? -1 : 4))
        cols << ReportColumn::money(c, c).summed();
    return cols;
}

// A summed column per payment way beyond the four that took something in the list (the list's
// column wayColumn(i), headed with the way's name), and each one's total into `totals` when
// given: a period without such payments prints and exports as it always has.
QVector<ReportColumn> wayColumnsOf(const QVector<std::pair<QString, double>>& ways,
                                   QHash<QString, double>* totals) {
    QVector<ReportColumn> cols;
    for (int i = 0; i < ways.size(); ++i) {
        // Skipping a way must not renumber the others: if only ways 0 and 2 took something, the
        // columns are wayColumn(0) and wayColumn(2), which is where the list holds their amounts.
        if (Cents(ways[i].second).isZero()) continue;
        cols << ReportColumn::money(ways[i].first, wayColumn(i)).summed();
        // Keyed by the column's field, as in takingsTotals, and not by the way's name, which
        // serves only as the heading.
        if (totals) totals->insert(wayColumn(i), ways[i].second);
    }
    return cols;
}

// The stock forms' columns: the goods' code and name, two prices, a summed quantity and its
// summed value, and two texts (each headed by its field's name).
struct GoodsFields {
    // The callers fill this by position, so the order of the members is part of the contract:
    // swapping quantity and value would print amounts as quantities without any compile error.
    const char* price1;
    const char* price2;
    const char* quantity;
    const char* value;
    const char* text1;
    const char* text2;
};
QVector<ReportColumn> goodsColumns(const GoodsFields& f) {
    // The prices are left unsummed, since adding up unit prices means nothing; only quantity and
    // value get a total.
    return {text("项目编码", "项目编码"),
            text("项目名称", "项目名称"),
            money(f.price1, f.price1),
            money(f.price2, f.price2),
            number(f.quantity, f.quantity).summed(),
            money(f.value, f.value).summed(),
            text(f.text1, f.text1),
            text(f.text2, f.text2)};
}

QVector<ReportLine> notes(const Takings& t) {
    QVector<ReportLine> lines;
    for (const QString& n : TyybbLogic::totalsNotes(t)) lines << ReportLine(n);
    return lines;
}
}  // namespace

ReportForm ryybbreportForm(Dataset& bills, const QString& from, const QString& to,
                           const Takings& totals) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("ryybbreportForm"), QStringLiteral("日营业报表"), bills);
    // Replaces the page that a4() set up, narrowing the side margins from the default 15 mm to 8
    // mm to make room for the many columns.
    f.page = PageSetup::a4Portrait(8);
    f.headingLines =
        rangeLines(QStringLiteral("起始时间："), from, QStringLiteral("终止时间："), to);
    f.columns = {text("帐单号", "帐单号"), text("手牌号", "手牌号"), when("进店时间", "进店时间"),
                 when("离店时间", "收款时间")};
    // Wide enough for "充值卡充值" whichever rows the widths were measured on.
    f.totals = takingsTotals(totals);
    // f.totals has to be assigned before this statement, because wayColumnsOf adds its entries to
    // it; assigning it afterwards would drop the totals of the further ways.
    f.columns << takingsColumns(false) << wayColumnsOf(totals.ways, &f.totals)
              << text("结帐状态", "结帐状态").width(20);
    f.footerLines = notes(totals);
    // Only the daily form adds the net notes, after the general ones.
    for (const QString& n : TyybbLogic::netNotes(totals)) f.footerLines << ReportLine(n);
    return f;
}

ReportForm yyybbreportForm(Dataset& days, const QString& from, const QString& to,
                           const Takings& totals, const QVector<DayBar>& bars) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("yyybbreportForm"), QStringLiteral("月营业报表"), days);
    f.page = PageSetup::a4Portrait(8);
    f.headingLines =
        rangeLines(QStringLiteral("起始时间："), from, QStringLiteral("终止时间："), to);
    f.columns = {text("结算日期", "结算日期")};
    f.totals = takingsTotals(totals);
    // As in the daily form, the totals come first and wayColumnsOf then adds to them. Here the
    // columns of the single ways are printed too, and the recharged part follows last.
    f.columns << takingsColumns(true) << wayColumnsOf(totals.ways, &f.totals)
              << money("其中充值", "充值金额").summed();
    f.footerLines = notes(totals);
    // Uses the same 31-day limit as MonthChart::layout, so paper and screen label the days alike:
    // 1 to 31 March is 30 days apart and gives "1" to "31", while 1 March to 15 April is 45 apart
    // and gives "3/1" to "4/15". Without bars the test is skipped and the chart stays empty.
    const bool longRange = !bars.isEmpty() && bars.first().day.daysTo(bars.last().day) > 31;
    for (const DayBar& b : bars)
        f.chart.push_back({longRange ? QStringLiteral("%1/%2").arg(b.day.month()).arg(b.day.day())
                                     : QString::number(b.day.day()),
                           b.received});
    return f;
}

ReportForm spxfhzreportForm(Dataset& summary, const QString& from, const QString& to,
                            const VoidedGoods& voided) {
    ReportForm f = ReportForm::a4(QStringLiteral("spxfhzreportForm"),
                                  QStringLiteral("商品消费汇总表"), summary);
    f.headingLines = {rangeLine(from, to)};
    f.columns = {text("消费项目", "消费项目"), number("销售数量", "销售数量").summed(),
                 money("销售单价", "销售单价"), money("销售金额", "销售金额").summed()};
    // The notes are given the names of this form's quantity and amount columns, so their wording
    // matches the headings above them; the detail form passes its own pair.
    for (const QString& n : voided.notes(QStringLiteral("销售数量"), QStringLiteral("销售金额")))
        f.footerLines << ReportLine(n);
    return f;
}

ReportForm spxfmxreportForm(Dataset& lines, const QString& from, const QString& to,
                            const VoidedGoods& voided) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("spxfmxreportForm"), QStringLiteral("商品消费明细表"), lines);
    f.headingLines = {rangeLine(from, to)};
    // Only the amount is summed here; the quantity has no total, unlike in the summary form.
    f.columns = {text("消费项目", "消费项目"),
                 money("项目单价", "项目单价"),
                 number("打折比例", "打折比例"),
                 number("消费数量", "消费数量"),
                 money("应收金额", "应收金额").summed(),
                 when("消费时间", "入帐时间"),
                 text("记帐人", "记帐人")};
    for (const QString& n : voided.notes(QStringLiteral("消费数量"), QStringLiteral("应收金额")))
        f.footerLines << ReportLine(n);
    return f;
}

ReportForm spkcreportForm(Dataset& stock, const QString& venueName) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("spkcreportForm"), QStringLiteral("商品库存情况表"), stock);
    // The name passed to a4() stays without the venue; only the title carries it.
    f.title = venueName + QStringLiteral("商品库存情况表");
    f.page = PageSetup::a4Portrait(8);
    f.columns =
        goodsColumns({"预设单价", "单位成本", "当前库存", "库存总价", "进货标记", "项目类别"});
    return f;
}

ReportForm spjthreportForm(Dataset& movements, const QString& venueName, const QString& from,
                           const QString& to) {
    ReportForm f = ReportForm::a4(QStringLiteral("spjthreportForm"),
                                  QStringLiteral("商品进退货情况表"), movements);
    f.title = venueName + QStringLiteral("商品进退货情况表");
    f.page = PageSetup::a4Portrait(8);
    f.headingLines = {rangeLine(from, to)};
    // Matched by position to GoodsFields: two prices, the summed quantity, the summed value, then
    // the two texts.
    f.columns = goodsColumns({"进价", "售价", "进货数量", "进货总价", "项目类别", "操作员"});
    return f;
}

ReportForm jzdcxreportForm(Dataset& states, const QVector<std::pair<QString, double>>& ways) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("jzdcxreportForm"), QStringLiteral("结帐状态表"), states);
    f.columns = {text("帐单号", "帐单号"), text("手牌号", "手牌号"),
                 money("已收押金", "已收押金").summed(), money("消费金额", "消费金额").summed(),
                 money("实收金额", "实收金额").summed()};
    // The ways' columns add up their printed lines, as the others do.
    f.columns << wayColumnsOf(ways, nullptr) << when("结算时间", "结算时间")
              << text("结算状态", "结算状态");
    return f;
}

ReportForm skmxreportForm(Dataset& bills, const QString& from, const QString& to,
                          const Takings& totals) {
    // The last argument asks for landscape, and the page set next is landscape as well; the two
    // must agree.
    ReportForm f = ReportForm::a4(QStringLiteral("skmxreportForm"),
                                  QStringLiteral("收银员收款明细"), bills, true);
    f.page = PageSetup::a4Landscape(8);
    f.headingLines =
        rangeLines(QStringLiteral("收款起始时间："), from, QStringLiteral("收款终止时间："), to);
    f.headingLines << ReportLine(
        QStringLiteral("注：储值卡消费金额不包含在实收金额中，签单金额已包含在优惠金额中！"));
    f.columns = {text("收款人", "收款人")};
    f.totals = takingsTotals(totals);
    // Needs f.totals filled first, for the same reason as in the daily form.
    f.columns << takingsColumns(true) << wayColumnsOf(totals.ways, &f.totals)
              << text("会员编号", "会员编号") << when("收款时间", "收款时间")
              << text("帐单号", "帐单号");
    f.footerLines = notes(totals);
    return f;
}

ReportForm bkxfmxreportForm(Dataset& lines, bool inVenue) {
    ReportForm f = ReportForm::a4(QStringLiteral("bkxfmxreportForm"),
                                  QStringLiteral("在/离店宾客消费明细"), lines);
    f.title = inVenue ? QStringLiteral("在店宾客消费明细") : QStringLiteral("离店宾客消费明细");
    f.page = PageSetup::a4Portrait(8);
    // The headings are the same for both kinds of guest, but the fields behind them differ: the
    // amount comes from "消费金额" in the venue and from "应收金额" after leaving, the time from "消费时间" or
    // "入帐时间". The list passed must therefore match inVenue.
    f.columns = {
        text("消费项目", "消费项目"),
        money("单价", "项目单价"),
        number("打折", "打折比例"),
        number("数量", "消费数量"),
        inVenue ? money("消费金额", "消费金额").summed() : money("消费金额", "应收金额").summed(),
        inVenue ? when("消费时间", "消费时间") : when("消费时间", "入帐时间"),
        text("手牌号", "手牌号"),
        text("服务生", "服务生"),
        text("记帐人", "记帐人"),
        text("帐单号", "帐单号")};
    return f;
}

}  // namespace lanxi
