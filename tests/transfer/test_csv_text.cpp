/*
 * Checks reading and writing of CSV text, and the matching of its columns to import fields. One
 * sample sheet is encoded in several ways, and encoding and separator must be detected from the
 * bytes before the records are read with them. The remaining tests cover the round trip through
 * the writer, an unclosed quote, and a column mapping that is saved as text and applied to another
 * file.
 */
#include "transfer/CsvText.h"
#include "transfer/Import.h"

#include <gtest/gtest.h>
#include <QStringEncoder>

using namespace lanxi::transfer;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The same sheet as a spreadsheet saves it: quotes around a field with the separator, a
// doubled quote and a line break inside a field, CRLF line ends.
QString sheet(char separator) {
    const QString s{QLatin1Char(separator)};
    return u("会员编号") + s + u("会员姓名") + s + u("备注") + u("\r\n") + u("A01") + s +
           u("张三") + s + u("\"门店A") + s + u("二楼，\"\"贵宾\"\"\r\n靠窗\"\r\n") + u("A02") + s +
           u("李四") + s + u("\r\n");
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct FileCase {
    const char* name;
    TextEncoding encoding;
    bool mark = false;
    char separator = ',';
};

class CsvFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(CsvFiles, ReadsWhatTheSheetHolds) {
    const FileCase& c = GetParam();
    const QString text = sheet(c.separator);
    QByteArray bytes =
        c.encoding == TextEncoding::Utf8 ? text.toUtf8() : QStringEncoder("GB18030").encode(text);
    // The mark goes on after encoding. It must neither upset the detection nor end up in the first
    // header cell.
    if (c.mark) bytes.prepend("\xEF\xBB\xBF");
    ASSERT_EQ(detectEncoding(bytes), c.encoding);
    ASSERT_EQ(detectSeparator(bytes), c.separator);
    const CsvRecords r = readCsv(bytes, c.encoding, c.separator);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Inside the quoted field the separator and the CRLF stay as they are, and each doubled quote
    // becomes one.
    const QString remark = u("门店A") + QLatin1Char(c.separator) + u("二楼，\"贵宾\"\r\n靠窗");
    const QVector<QStringList> expected = {{u("会员编号"), u("会员姓名"), u("备注")},
                                           {u("A01"), u("张三"), remark},
                                           {u("A02"), u("李四"), QString()}};
    EXPECT_EQ(r.records, expected);
    EXPECT_EQ(r.lines, (QVector<int>{1, 2, 4}));
}

INSTANTIATE_TEST_SUITE_P(
    , CsvFiles,
    ::testing::Values(
        FileCase{.name = "utf8", .encoding = TextEncoding::Utf8},
        FileCase{.name = "utf8_mark", .encoding = TextEncoding::Utf8, .mark = true},
        FileCase{.name = "gb18030", .encoding = TextEncoding::Gb18030},
        FileCase{.name = "gb18030_semicolon", .encoding = TextEncoding::Gb18030, .separator = ';'},
        FileCase{.name = "utf8_tab", .encoding = TextEncoding::Utf8, .separator = '\t'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvText, WrittenRecordsReadBackUnchanged) {
    // One field holds a separator, quotes and a line break together, and the last one is empty.
    const QVector<QStringList> records = {
        {u("编号"), u("说明")}, {u("1"), u("a,b \"c\"\nd")}, {u("2"), QString()}};
    const QByteArray bytes = writeCsv(records);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(readCsv(bytes, detectEncoding(bytes), detectSeparator(bytes)).records, records);
}

TEST(CsvText, AnOpenQuoteIsReportedNotGuessed) {
    const CsvRecords r = readCsv("a,b\r\n1,\"open\r\n2,x\r\n", TextEncoding::Utf8, ',');
    EXPECT_EQ(r.error, u("第2行的引号不成对，文件无法读取！"));
}

TEST(ColumnMapping, HeadersMatchCaptionsThenAliasesAndTheRememberedChoiceWins) {
    const QStringList header = {u("卡号"), u(" 姓名 "), u("余额"), u("会员编号"), u("手机")};
    // The index is the import field and the value is the column in the header, with -1 for a field
    // that has no column.
    const ColumnMapping m = matchColumns(ImportKind::Members, header);
    EXPECT_EQ(m[0], 3);  // the caption itself before the alias "卡号"
    // The header is " 姓名 " with blanks around it, and it matches all the same.
    EXPECT_EQ(m[1], 1);
    EXPECT_EQ(m[5], 2);
    EXPECT_EQ(m[8], 4);
    EXPECT_EQ(m[2], -1);
    // The operator maps "卡号" to the number; kept by header text, it holds for a file
    // with the columns in another order.
    ColumnMapping chosen = m;
    chosen[0] = 0;
    const QString kept = mappingText(ImportKind::Members, header, chosen);
    const QStringList reordered = {u("手机"), u("会员编号"), u("卡号"), u("姓名"), u("余额")};
    const ColumnMapping again = readMappingText(ImportKind::Members, reordered, kept);
    // 卡号 was column 0 when the choice was made and is column 2 here, so a stored column index
    // would point to 手机.
    EXPECT_EQ(again[0], 2);
    EXPECT_EQ(again[1], 3);
    EXPECT_EQ(again[5], 4);
    EXPECT_EQ(again[8], 0);
}

}  // namespace
