/*
 * Takes the report layout from its smallest steps to whole forms: breaking a text into lines for a
 * width in millimetres, turning a value into the text of a cell, and laying out a form with no
 * list behind it. The first two run as parameterised suites whose case tables follow them. The
 * layout tests fill a ReportForm by hand, pass it to prepareReport and look at the bands or the
 * text dump that comes back. Wrapping is measured with the report font at run time, so its cases
 * check properties of the lines instead of fixed break positions.
 */
#include "db/Formats.h"
#include "report/PreparedReport.h"

#include <gtest/gtest.h>

using namespace lanxi;

namespace {

struct WrapCase {
    const char* text;
    double widthMm;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

// Wrapped text keeps every character and each line fits, except a single character that is
// wider than the field by itself.
TEST_P(Wrapping, KeepsEveryCharacterAndFits) {
    const QFont font = reportFont(9, false);
    const QString text = QString::fromUtf8(GetParam().text);
    const QStringList lines = wrapText(font, text, GetParam().widthMm);
    // Joined with nothing in between, so a blank dropped at a break would show as a difference.
    // The empty text passes with no lines as well as with one empty line.
    EXPECT_EQ(lines.join(QString()), text);
    for (const QString& line : lines)
        EXPECT_TRUE(line.size() == 1 || textWidthMm(font, line) <= GetParam().widthMm)
            << line.toStdString();
}

// The order number has no blank, so it has to break inside the word. The 1 mm field is narrower
// than a character and passes through the single-character exception.
INSTANTIATE_TEST_SUITE_P(Cases, Wrapping,
                         ::testing::Values(WrapCase{"", 10}, WrapCase{"足疗", 100},
                                           WrapCase{"老顾客，经理同意抹零，另赠送果盘一份", 12},
                                           WrapCase{"Thai foot massage with oil", 15},
                                           WrapCase{"KD202612200001", 8}, WrapCase{"精油按摩", 1}));

TEST(Wrapping, BreaksAtABlankWhenThereIsOne) {
    const QFont font = reportFont(9, false);
    // The field is measured to hold "hot st", so two letters of "stone" would still fit on the
    // first line. The break goes back to the blank all the same, and the blank stays at the end of
    // the first line.
    const QStringList lines = wrapText(font, "hot stone", textWidthMm(font, "hot st"));
    EXPECT_EQ(lines, (QStringList{"hot ", "stone"}));
}

struct FormatCase {
    ReportColumn column;
    // A QVariant, so one kind of column can be given a number, a text or a null.
    QVariant value;
    const char* expected;
};

class Formatting : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Formatting, ShowsTheValueAsTheColumnSays) {
    EXPECT_EQ(formatCell(GetParam().column, GetParam().value).toStdString(), GetParam().expected);
}

// A null amount stays blank and does not become "0.00", while the text "3" is read as a number. A
// date column takes a text or a QDateTime, and a text that is no date, such as "*", is shown
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, Formatting,
    ::testing::Values(FormatCase{ReportColumn::money("金额", "金额"), 12.5, "12.50"},
                      FormatCase{ReportColumn::money("金额", "金额"), "3", "3.00"},
                      FormatCase{ReportColumn::money("金额", "金额"), QVariant(), ""},
                      FormatCase{ReportColumn::number("数量", "数量"), 2.0, "2"},
                      FormatCase{ReportColumn::number("数量", "数量"), 1.5, "1.5"},
                      FormatCase{ReportColumn::integer("积分", "积分"), 12.0, "12"},
                      FormatCase{ReportColumn::text("姓名", "姓名"), "李芳", "李芳"},
                      FormatCase{ReportColumn::dateTime("时间", "时间", fmt::dateTime),
                                 "2026-12-20 14:00:00", "2026-12-20 14:00:00"},
                      FormatCase{ReportColumn::dateTime("时间", "时间", "yy-MM-dd HH:mm:ss"),
                                 QDateTime(QDate(2026, 12, 20), QTime(9, 5, 0)),
                                 "26-12-20 09:05:00"},
                      FormatCase{ReportColumn::dateTime("生日", "生日", fmt::date),
                                 "1990-03-01 00:00:00", "1990-03-01"},
                      FormatCase{ReportColumn::dateTime("时间", "时间", fmt::date), "*", "*"}));

// Far more columns than a 58 mm roll holds: the fields share the width and every heading is
// still there in full, wrapped or shrunk.
TEST(Layout, TooManyColumnsShareTheWidthWithoutLosingText) {
    ReportForm form;
    form.name = "wide";
    form.title = "宽表";
    form.page = PageSetup::receipt(90);
    QStringList headings;
    for (int i = 0; i < 8; ++i) {
        headings << QString("第%1列的很长的标题").arg(i + 1);
        form.columns << ReportColumn::money(headings.last(), QString()).summed();
    }
    const PreparedReport report = prepareReport(form);
    // Stops here on a wrong page count, because the next line reads the first page.
    ASSERT_EQ(report.pageCount(), 1);
    // Band 0 is the title, so the column headings are band 1.
    const PreparedBand& band = report.pages[0].bands[1];
    ASSERT_EQ(band.kind, BandKind::ColumnHeading);
    double right = 0;
    for (int i = 0; i < band.cells.size(); ++i) {
        EXPECT_EQ(band.cells[i].text(), headings[i]);
        right = std::max(right, band.cells[i].rectMm.right());
    }
    // The small allowance absorbs rounding from adding up the column widths.
    EXPECT_LE(right, form.page.sizeMm.width() - form.page.marginsMm.right() + 1e-6);
}

// Without a list: title, headings and the summary with zero sums and "----".
TEST(Layout, AFormWithoutRowsPrintsItsSummary) {
    // No page is set, so the 210 x 297 mm in the expected text is the form's default.
    ReportForm form;
    form.name = "hyxxreportForm";
    form.caption = "会员信息报表";
    form.title = "会员信息表";
    form.columns = {ReportColumn::text("会员编号", "会员编号"),
                    ReportColumn::money("卡余额", "储值卡余额").summed(),
                    ReportColumn::text("会员等级", "会员等级")};
    // The total's label takes the first column, which has no sum of its own; the last column has
    // none either and shows "----".
    EXPECT_EQ(prepareReport(form).toText().toStdString(),
              "form hyxxreportForm \"会员信息报表\" 210 x 297 mm\n"
              "page 1/1\n"
              "title: 会员信息表\n"
              "column-headings: 会员编号 | 卡余额 | 会员等级\n"
              "summary: 合计： | 0.00 | ----\n"
              "page-number: 第 1 页，共 1 页\n");
}

}  // namespace
