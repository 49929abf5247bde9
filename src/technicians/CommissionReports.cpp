/*
 * Describes two printed commission reports, the totals per technician and the detail of one
 * technician. Each function fills a ReportForm with title and columns over a dataset from the
 * caller and returns it, without filtering or computing rows itself.
 */
#include "technicians/CommissionReports.h"

#include "db/Formats.h"

namespace lanxi::technicians {

ReportForm commissionTotalsReport(Dataset& totals, const QString& begin, const QString& end) {
    ReportForm f = ReportForm::a4(QStringLiteral("ygtctjreportForm"),
                                  QStringLiteral("员工提成统计表"), totals);
    f.title = QStringLiteral("服务生提成统计表");
    // The two times are only printed, so they must be the ones by which the caller selected the
    // totals.
    f.headingLines = {QStringLiteral("起始时间：") + begin, QStringLiteral("终止时间：") + end};
    f.columns = {
        ReportColumn::text(QStringLiteral("技师编号"), QStringLiteral("技师编号")),
        ReportColumn::text(QStringLiteral("技师姓名"), QStringLiteral("技师姓名")),
        ReportColumn::money(QStringLiteral("提成金额"), QStringLiteral("提成金额")).summed()};
    return f;
}

ReportForm commissionDetailReport(Dataset& detail, const QString& name, const QString& number) {
    ReportForm f = ReportForm::a4(QStringLiteral("ygtcmxreportForm"),
                                  QStringLiteral("员工提成明细表"), detail);
    // Name 李 and number 08 give the title 李（08）提成明细表. The dataset must already be limited to that
    // technician.
    f.title = name + QStringLiteral("（") + number + QStringLiteral("）提成明细表");
    // The two amounts are summed, but the ratio is not, as a total of ratios would say nothing.
    f.columns = {
        ReportColumn::dateTime(QStringLiteral("服务时间"), QStringLiteral("服务时间"),
                               fmt::dateTime),
        ReportColumn::text(QStringLiteral("服务项目"), QStringLiteral("服务项目")),
        ReportColumn::text(QStringLiteral("提成类型"), QStringLiteral("提成类型")),
        ReportColumn::money(QStringLiteral("消费总额"), QStringLiteral("消费总额")).summed(),
        ReportColumn::number(QStringLiteral("提成比例"), QStringLiteral("提成比例")),
        ReportColumn::money(QStringLiteral("提成金额"), QStringLiteral("提成金额")).summed()};
    return f;
}

}  // namespace lanxi::technicians
