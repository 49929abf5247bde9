/*
 * Describes the members' printed reports as ReportForm values: name, caption, title, columns and
 * heading lines. The list reports start from the A4 form over a caller's dataset and differ mainly
 * in their columns and in which of them are summed. The recharge receipt has no dataset and
 * carries its whole content in heading lines. Nothing is printed here; the caller passes the form
 * on to preview or print.
 */
#include "members/MemberReports.h"

#include "db/Formats.h"
#include "db/Money.h"

namespace lanxi {

using columns::integer;
using columns::money;
using columns::number;
using columns::text;
using columns::when;

namespace {
// The two heading lines of the history prints.
QVector<ReportLine> rangeAndAuthor(const Period& r, const QString& author) {
    // The end shown is the period's last second, so the printed range names a moment that still
    // belongs to it.
    return {QStringLiteral("统计时间：") + formatDateTime(r.from) + QStringLiteral(" 至 ") +
                formatDateTime(r.lastSecond()),
            QStringLiteral("制表人：") + author};
}
}  // namespace

ReportForm hyxxreportForm(Dataset& members) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("hyxxreportForm"), QStringLiteral("会员信息报表"), members);
    f.title = QStringLiteral("会员信息表");
    // Each column gives its heading first and the dataset's field second: the heading 卡类型 shows
    // the field 会员卡类型. The heading can be reworded freely, but the second name has to match the
    // query behind the list.
    f.columns = {text("会员编号", "会员编号"),
                 text("姓名", "会员姓名"),
                 text("性别", "性别"),
                 when("生日", "生日", fmt::date),
                 text("电话", "电话"),
                 text("卡类型", "会员卡类型"),
                 money("卡余额", "储值卡余额"),
                 money("消费额", "累计消费金额"),
                 text("会员等级", "会员等级"),
                 ReportColumn::integer(QStringLiteral("积分"), QStringLiteral("当前积分")),
                 when("登记日期", "登记日期", fmt::date)};
    return f;
}

ReportForm grxfmxreportForm(Dataset& items) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("grxfmxreportForm"), QStringLiteral("个人消费明细"), items);
    f.title = QStringLiteral("个人消费明细");
    // Only the amount is summed. A total of unit prices or discount ratios would mean nothing, and
    // quantities of different items do not add up to a useful figure.
    f.columns = {text("项目名称", "消费项目"),
                 money("单价", "项目单价"),
                 ReportColumn::number(QStringLiteral("数量"), QStringLiteral("消费数量")),
                 money("金额", "应收金额").summed(),
                 when("消费时间", "入帐时间", fmt::dateTime),
                 text("手牌号", "手牌号"),
                 text("服务生", "服务生"),
                 text("记帐人", "记帐人"),
                 text("帐单号", "帐单号"),
                 ReportColumn::number(QStringLiteral("打折比"), QStringLiteral("打折比例"))};
    return f;
}

ReportForm hyxfqkreportForm(Dataset& bills) {
    ReportForm f =
        ReportForm::a4(QStringLiteral("hyxfqkreportForm"), QStringLiteral("会员消费情况"), bills);
    f.title = QStringLiteral("会员消费情况");
    // The four money columns are summed separately, so the foot of the list gives spending,
    // discount, stored-value payment and money received side by side.
    f.columns = {text("会员编号", "会员编号"),
                 text("会员姓名", "会员姓名"),
                 text("结帐单号", "帐单号"),
                 money("消费金额", "消费金额").summed(),
                 money("优惠金额", "优惠金额").summed(),
                 money("储值卡消费", "储值卡消费").summed(),
                 money("实收金额", "实收金额").summed(),
                 when("结算时间", "结算时间", fmt::dateTime),
                 text("结算状态", "结算状态")};
    return f;
}

ReportForm hyczreportForm(const RechargeReceipt& r) {
    // Built from an empty form instead of ReportForm::a4, because a receipt has no list behind it.
    // That is also why page numbers, column headings and the summary are switched off below.
    ReportForm f;
    f.name = QStringLiteral("hyczreportForm");
    f.caption = QStringLiteral("会员充值报表");
    f.title = QStringLiteral("会员充值");
    f.page = PageSetup::receipt(72);
    f.pageNumbers = false;
    f.showColumnHeadings = false;
    f.showSummary = false;
    // Each line pairs a label with its value. For 100.00 paid at a ratio of 1.2 on a card holding
    // 50.00, the three amounts read 100.00, 120.00 and 170.00.
    f.headingLines = {ReportLine(QStringLiteral("会员编号："), r.memberNumber),
                      ReportLine(QStringLiteral("会员姓名："), r.memberName),
                      ReportLine(QStringLiteral("充值时间："), r.at.toString(fmt::dateTime)),
                      ReportLine(QStringLiteral("本次充值金额："), formatMoney(r.paid)),
                      ReportLine(QStringLiteral("折兑后金额："), formatMoney(r.credited)),
                      ReportLine(QStringLiteral("卡内总金额："), formatMoney(r.newBalance)),
                      ReportLine(QStringLiteral("收款人："), r.cashier)};
    return f;
}

ReportForm hyczhzreportForm(Dataset& recharges, const Period& range, const QString& author) {
    ReportForm f = ReportForm::a4(QStringLiteral("hyczhzreportForm"),
                                  QStringLiteral("会员充值汇总报表"), recharges);
    f.title = QStringLiteral("会员充值汇总表");
    f.headingLines = rangeAndAuthor(range, author);
    // Paid and credited amounts are totalled apart, since they differ whenever the ratio is not 1.
    f.columns = {text("会员编号", "会员编号"),
                 text("会员姓名", "会员姓名"),
                 when("充值时间", "充值时间", fmt::dateTime),
                 money("本次充值金额", "本次充值金额").summed(),
                 money("折兑后金额", "折兑后金额").summed(),
                 text("收款人", "收款人")};
    return f;
}

ReportForm hyzzhzreportForm(Dataset& transfers, const Period& range, const QString& author) {
    ReportForm f = ReportForm::a4(QStringLiteral("hyzzhzreportForm"),
                                  QStringLiteral("会员转帐汇总表"), transfers);
    f.title = QStringLiteral("会员转帐汇总表");
    f.headingLines = rangeAndAuthor(range, author);
    f.columns = {text("会员编号", "会员编号"),
                 text("会员姓名", "会员姓名"),
                 text("转帐类型", "转帐类型"),
                 money("转帐金额", "转帐金额"),
                 when("转帐时间", "转帐时间", fmt::dateTime),
                 text("经手人", "经手人")};
    // No column of this report is summed, so there is nothing for a summary row to show.
    f.showSummary = false;
    return f;
}

ReportForm dhspjlreportForm(Dataset& exchanges) {
    ReportForm f = ReportForm::a4(QStringLiteral("dhspjlreportForm"),
                                  QStringLiteral("兑换商品记录"), exchanges);
    f.title = QStringLiteral("兑换商品记录");
    // Quantity and points spent are amounts per exchange and can be added. 剩余积分 is a balance:
    // summing it over several exchanges of one member would count the same points again.
    f.columns = {text("会员编号", "会员编号"),
                 text("会员姓名", "会员姓名"),
                 when("兑换时间", "兑换时间", fmt::dateTime),
                 text("项目编码", "项目编码"),
                 text("项目名称", "项目名称"),
                 number("兑换数量", "兑换数量").summed(),
                 integer("兑换分数", "兑换分数").summed(),
                 integer("剩余积分", "剩余积分")};
    return f;
}

}  // namespace lanxi
