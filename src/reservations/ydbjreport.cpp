/*
 * Describes the printed reservation list: title, page, and seven columns over the dataset the
 * caller passes in. No query is run here.
 */
#include "reservations/ydbjreport.h"

#include "db/Formats.h"

namespace lanxi::reservations {

ReportForm ydbjreportForm(Dataset& reservations) {
    ReportForm f = ReportForm::a4(QStringLiteral("ydbjreportForm"),
                                  QStringLiteral("宾客预订信息表"), reservations);
    f.title = QStringLiteral("宾客预订信息表");
    f.page = PageSetup::a4Portrait(10);
    // Shortens the three moment columns, which share one date and time format. The literals arrive
    // as plain char pointers, so they are decoded as UTF-8.
    const auto when = [](const char* heading, const char* field) {
        return ReportColumn::dateTime(QString::fromUtf8(heading), QString::fromUtf8(field),
                                      fmt::dateTime);
    };
    // The first text of a column is its heading, the second the dataset field. They differ for the
    // room type and room number, so a heading can be reworded without touching the field name.
    f.columns = {ReportColumn::text(QStringLiteral("宾客姓名"), QStringLiteral("宾客姓名")),
                 ReportColumn::text(QStringLiteral("联系电话"), QStringLiteral("联系电话")),
                 ReportColumn::text(QStringLiteral("预订规格"), QStringLiteral("预订房间类型")),
                 ReportColumn::text(QStringLiteral("预订房间"), QStringLiteral("预订房间编号")),
                 when("预抵时间", "预抵时间"),
                 when("保留时间", "保留时间"),
                 when("预订时间", "预订时间")};
    // The columns hold names, numbers of rooms and phones, and moments, none of which can be added
    // up.
    f.showSummary = false;
    return f;
}

}  // namespace lanxi::reservations
