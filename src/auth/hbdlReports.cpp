/*
 * Lays out the printed forms of a handover: the receipt, its reprint and the A4 summary of a list
 * of handovers. The receipt carries its content in heading lines, while the summary takes its rows
 * from the dataset it is given. A reprint goes through the same receipt function with the stored
 * values, so both keep one layout. Nothing is read from the database or printed here; the caller
 * gets a `ReportForm`.
 */
#include "auth/hbdlReports.h"

#include "db/Money.h"

namespace lanxi {

ReportForm handoverReceipt(Dataset& list, const ShiftFigures& f, double paidIn, double floatDown,
                           const QString& handingOver, const QDateTime& now) {
    ReportForm form = ReportForm::receipt(QStringLiteral("jbxxreportForm"),
                                          QStringLiteral("交班信息"), list, 95.25);
    form.page.sizeMm.setWidth(57.94);
    form.page.marginsMm = QMarginsF(5, 5, 8, 5);
    form.title = QStringLiteral("交班信息");
    const QString shortTime = QStringLiteral("yy-MM-dd HH:mm");
    // The labels are narrow literals, hence `fromUtf8`: this source has to stay saved as UTF-8.
    const auto money = [](const char* label, double v) {
        return ReportLine(QString::fromUtf8(label), formatMoney(v));
    };
    form.headingLines = {
        ReportLine(QStringLiteral("起始时间："), f.start.toString(shortTime)),
        ReportLine(QStringLiteral("终止时间："), f.end.toString(shortTime)),
        money("前班结余：", f.previous),
        money("现金收入：", f.cash),
        money("储值卡收入：", f.card),
        money("代金券收入：", f.voucher),
        money("信用卡收入：", f.credit),
    };
    // One line for each other way, in the order of `f.ways`. They stand above 营业款总额 because that
    // total includes them.
    for (const auto& [way, amount] : f.ways)
        form.headingLines.push_back(
            ReportLine(way + QStringLiteral("收入："), formatMoney(amount)));
    form.headingLines << QVector<ReportLine>{
        money("营业款总额：", f.total()),
        money("签单金额：", f.signOff),
        money("上交营业款：", paidIn),
        money("下放营业款：", floatDown),
        money("账面押金：", f.deposits),
        money("交接金额：", drawerAmount(f, paidIn, floatDown)),
        ReportLine(QStringLiteral("交班员工："), handingOver),
        ReportLine(QStringLiteral("交班时间："), now.toString(shortTime)),
    };
    // The list has no rows to print, so column headings and a summary would stand over nothing.
    form.showColumnHeadings = false;
    form.showSummary = false;
    return form;
}

ReportForm pastHandoverReceipt(Dataset& list, const PastHandover& past) {
    ReportForm form = handoverReceipt(list, past.figures, past.paidIn, past.floatDown,
                                      past.figures.handingOver, past.at);
    // The line is found by its label, so this text must stay identical to the one in
    // `handoverReceipt`; if they differ, the receipt shows the placeholder 0 as though it had been
    // stored.
    if (!past.depositsKnown)
        for (ReportLine& line : form.headingLines)
            if (line.text == QStringLiteral("账面押金：")) line.right = handover::depositsNotKept;
    return form;
}

ReportForm handoverSummary(Dataset& history) {
    ReportForm form = ReportForm::a4(QStringLiteral("jbxxhzreportForm"),
                                     QStringLiteral("交班信息汇总表"), history);
    form.page = PageSetup::a4Portrait(10);
    form.page.marginsMm = QMarginsF(10, 10, 10, 10);
    form.title = QStringLiteral("交班信息汇总表");
    // The field names must match the columns selected by `openHandoverHistory`. Only the amounts
    // are summed.
    form.columns = {
        ReportColumn::dateTime(QStringLiteral("交班时间"), QStringLiteral("交班时间"),
                               QStringLiteral("yyyy-MM-dd HH:mm:ss"))
            .width(38),
        ReportColumn::text(QStringLiteral("交班员工"), QStringLiteral("交班员工")),
        ReportColumn::text(QStringLiteral("接班员工"), QStringLiteral("接班员工")),
        ReportColumn::money(QStringLiteral("交接金额"), QStringLiteral("交接金额")).summed(),
        ReportColumn::money(QStringLiteral("本班收款金额"), QStringLiteral("本班收款金额"))
            .summed(),
        ReportColumn::money(QStringLiteral("上交营业款"), QStringLiteral("上交营业款")).summed(),
        ReportColumn::money(QStringLiteral("下放营业款"), QStringLiteral("下放营业款")).summed(),
        ReportColumn::money(QStringLiteral("签单金额"), QStringLiteral("签单金额")).summed(),
    };
    return form;
}

}  // namespace lanxi
