#include "reports/QueryReports.h"

#include "db/Formats.h"

namespace lanxi {

namespace {
using columns::money;
using columns::number;
using columns::text;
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
    return {{QStringLiteral("消费金额"), t.consumed}, {QStringLiteral("优惠金额"), t.discount},
            {QStringLiteral("实收金额"), t.received}, {QStringLiteral("签单/抹零"), t.signedOff},
            {QStringLiteral("现金"), t.cash},         {QStringLiteral("储值卡"), t.card},
            {QStringLiteral("代金券"), t.voucher},    {QStringLiteral("信用卡"), t.credit},
            {QStringLiteral("充值金额"), t.recharged}};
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
    f.page = PageSetup::a4Portrait(8);
    f.headingLines =
        rangeLines(QStringLiteral("起始时间："), from, QStringLiteral("终止时间："), to);
    f.columns = {text("帐单号", "帐单号"),
                 text("手牌号", "手牌号"),
                 when("进店时间", "进店时间"),
                 when("离店时间", "收款时间"),
                 money("消费金额", "消费金额").summed(),
                 money("优惠金额", "优惠金额").summed(),
                 money("实收金额", "实收金额").summed(),
                 money("签单/抹零", "签单/抹零").summed(),
                 text("结帐状态", "结帐状态")};
    f.totals = takingsTotals(totals);
    f.footerLines = notes(totals);
    return f;
}

ReportForm yyybbreportForm(Dataset& days, const QString& from, const QString& to,
                           const Takings& totals, const QVector<DayBar>& bars) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("yyybbreportForm"), QStringLiteral("月营业报表"), days);
    f.page = PageSetup::a4Portrait(8);
    f.headingLines =
        rangeLines(QStringLiteral("起始时间："), from, QStringLiteral("终止时间："), to);
    f.columns = {text("结算日期", "结算日期"),
                 money("消费金额", "消费金额").summed(),
                 money("优惠金额", "优惠金额").summed(),
                 money("实收金额", "实收金额").summed(),
                 money("签单/抹零", "签单/抹零").summed(),
                 money("现金", "现金").summed(),
                 money("储值卡", "储值卡").summed(),
                 money("代金券", "代金券").summed(),
                 money("信用卡", "信用卡").summed(),
                 money("其中充值", "充值金额").summed()};
    f.totals = takingsTotals(totals);
    f.footerLines = notes(totals);
    for (const DayBar& b : bars) f.chart.push_back({QString::number(b.day.day()), b.received});
    return f;
}

ReportForm spxfhzreportForm(Dataset& summary, const QString& from, const QString& to) {
    ReportForm f = ReportForm::a4(QStringLiteral("spxfhzreportForm"),
                                  QStringLiteral("商品消费汇总表"), summary);
    f.headingLines = {rangeLine(from, to)};
    f.columns = {text("消费项目", "消费项目"), number("销售数量", "销售数量").summed(),
                 money("销售单价", "销售单价"), money("销售金额", "销售金额").summed()};
    return f;
}

ReportForm spxfmxreportForm(Dataset& lines, const QString& from, const QString& to) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("spxfmxreportForm"), QStringLiteral("商品消费明细表"), lines);
    f.headingLines = {rangeLine(from, to)};
    f.columns = {text("消费项目", "消费项目"),
                 money("项目单价", "项目单价"),
                 number("打折比例", "打折比例"),
                 number("消费数量", "消费数量"),
                 money("应收金额", "应收金额").summed(),
                 when("消费时间", "入帐时间"),
                 text("记帐人", "记帐人")};
    return f;
}

ReportForm spkcreportForm(Dataset& stock, const QString& venueName) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("spkcreportForm"), QStringLiteral("商品库存情况表"), stock);
    f.title = venueName + QStringLiteral("商品库存情况表");
    f.page = PageSetup::a4Portrait(8);
    f.columns = {text("项目编码", "项目编码"),
                 text("项目名称", "项目名称"),
                 money("预设单价", "预设单价"),
                 money("单位成本", "单位成本"),
                 number("当前库存", "当前库存").summed(),
                 money("库存总价", "库存总价").summed(),
                 text("进货标记", "进货标记"),
                 text("项目类别", "项目类别")};
    return f;
}

ReportForm spjthreportForm(Dataset& movements, const QString& venueName, const QString& from,
                           const QString& to) {
    ReportForm f = ReportForm::a4(QStringLiteral("spjthreportForm"),
                                  QStringLiteral("商品进退货情况表"), movements);
    f.title = venueName + QStringLiteral("商品进退货情况表");
    f.page = PageSetup::a4Portrait(8);
    f.headingLines = {rangeLine(from, to)};
    f.columns = {text("项目编码", "项目编码"),
                 text("项目名称", "项目名称"),
                 money("进价", "进价"),
                 money("售价", "售价"),
                 number("进货数量", "进货数量").summed(),
                 money("进货总价", "进货总价").summed(),
                 text("项目类别", "项目类别"),
                 text("操作员", "操作员")};
    return f;
}

ReportForm jzdcxreportForm(Dataset& states) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("jzdcxreportForm"), QStringLiteral("结帐状态表"), states);
    f.columns = {text("帐单号", "帐单号"),
                 text("手牌号", "手牌号"),
                 money("已收押金", "已收押金").summed(),
                 money("消费金额", "消费金额").summed(),
                 money("实收金额", "实收金额").summed(),
                 when("结算时间", "结算时间"),
                 text("结算状态", "结算状态")};
    return f;
}

ReportForm skmxreportForm(Dataset& bills, const QString& from, const QString& to,
                          const Takings& totals) {
    ReportForm f = ReportForm::a4(QStringLiteral("skmxreportForm"),
                                  QStringLiteral("收银员收款明细"), bills, true);
    f.page = PageSetup::a4Landscape(8);
    f.headingLines =
        rangeLines(QStringLiteral("收款起始时间："), from, QStringLiteral("收款终止时间："), to);
    f.headingLines << ReportLine(
        QStringLiteral("注：储值卡消费金额不包含在实收金额中，签单金额已包含在优惠金额中！"));
    f.columns = {text("收款人", "收款人"),
                 money("消费金额", "消费金额").summed(),
                 money("优惠金额", "优惠金额").summed(),
                 money("实收金额", "实收金额").summed(),
                 money("签单/抹零", "签单/抹零").summed(),
                 money("现金", "现金").summed(),
                 money("储值卡", "储值卡").summed(),
                 money("代金券", "代金券").summed(),
                 money("信用卡", "信用卡").summed(),
                 text("会员编号", "会员编号"),
                 when("收款时间", "收款时间"),
                 text("帐单号", "帐单号")};
    f.totals = takingsTotals(totals);
    f.footerLines = notes(totals);
    return f;
}

ReportForm bkxfmxreportForm(Dataset& lines, bool inVenue) {
    ReportForm f = ReportForm::a4(QStringLiteral("bkxfmxreportForm"),
                                  QStringLiteral("在/离店宾客消费明细"), lines);
    f.title = inVenue ? QStringLiteral("在店宾客消费明细") : QStringLiteral("离店宾客消费明细");
    f.page = PageSetup::a4Portrait(8);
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
