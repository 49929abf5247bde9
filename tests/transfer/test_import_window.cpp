// The import window as the operator uses it: a GB18030 file picked, its columns matched by
// their headers, the preview with the refused rows on top, the import after the question.
#include "../bills/BillsTest.h"
#include "WidgetTest.h"

#include "app/kit/FilePicker.h"
#include "members/hygl.h"
#include "settings/xtsz.h"
#include "transfer/CsvText.h"
#include "transfer/Export.h"
#include "transfer/ExportList.h"
#include "transfer/sjdr.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::test;
using namespace lanxi::transfer;

namespace {

class ImportWindow : public BillsTest {
protected:
    QString writeFile(const QString& text) {
        const QString path = dir.filePath(u("旧系统会员.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(QStringEncoder("GB18030").encode(text));
        return path;
    }
    QTemporaryDir dir;
    ScriptedFilePicker files;
};

TEST_F(ImportWindow, PreviewsTheRefusalsAndImportsTheRestWithItsTotal) {
    const QString ini = dir.filePath(u("lanxi.INI"));
    TsjdrForm form(*ctx, files, ini);
    files.answer(
        writeFile(u("卡号,姓名,余额,出生日期\r\n"
                    "K1,甲,10.50,1990/1/2\r\n"
                    "K2,乙,abc,\r\n"
                    "K3,\"丙,丁\",2.25,\r\n")));
    click(form.findChild<QPushButton*>("BitBtn1"));
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox2")->currentText(), u("GB18030"));
    click(form.findChild<QPushButton*>("BitBtn2"));
    EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(),
              u("共3行：可导入2行，有误1行；新增会员余额合计：12.75"));
    auto* grid = form.findChild<QTableWidget*>("StringGrid2");
    EXPECT_EQ(grid->item(0, 0)->text(), u("3"));
    EXPECT_EQ(grid->item(0, 1)->text(), u("储值卡余额“abc”不是不小于0且最多两位小数的金额！"));
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), u("会员姓名"));
    EXPECT_EQ(grid->item(2, 3)->text(), u("丙,丁"));
    auto* importButton = form.findChild<QPushButton*>("BitBtn3");
    ASSERT_TRUE(importButton->isEnabled());
    click(importButton);
    EXPECT_EQ(prompter.messages().first().text, u("确定导入2条会员记录吗？"));
    EXPECT_EQ(prompter.last(), u("已导入2条记录！"));
    EXPECT_EQ(money(u("SELECT sum([储值卡余额]) FROM [会员信息] WHERE [会员编号] LIKE 'K%'")),
              12.75);
    EXPECT_FALSE(importButton->isEnabled());  // once: a second click would add them again
    // The mapping by header text is kept for the next file of the old system.
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(u("import/会员")).toString(),
              u("会员编号=卡号;会员姓名=姓名;储值卡余额=余额;生日=出生日期"));
}

// "导出" on the member list and on the goods and technicians of the settings window asks
// for the file; a CSV holds the list as the import reads it, an .xlsx is a spreadsheet.
TEST_F(ImportWindow, TheListsExportToCsvAndSpreadsheet) {
    exec(
        u("INSERT INTO [会员信息] ([会员编号], [会员姓名], [会员卡类型], [储值卡余额], [密码]) "
          "VALUES ('K1', '甲', '储值卡', 12.5, 'secret')"));
    QStringList asked;
    ThyglForm members(*ctx, files);
    members.exportList = [&] { asked << u("会员"); };
    click(members.findChild<QToolButton*>("SpeedButton24"));
    settings::TxtszForm settingsWindow(*ctx);
    settingsWindow.exportList = [&](const QString& what) { asked << what; };
    click(settingsWindow.findChild<QPushButton*>("BitBtn40"));
    click(settingsWindow.findChild<QPushButton*>("BitBtn41"));
    EXPECT_EQ(asked, (QStringList{u("会员"), u("商品"), u("技师")}));

    const QString csv = dir.filePath(u("会员资料.csv")), sheet = dir.filePath(u("会员资料.xlsx"));
    files.answer(csv);
    files.answer(sheet);
    ASSERT_TRUE(exportList(*ctx, files, ImportKind::Members, nullptr));
    EXPECT_EQ(prompter.last(), u("已导出1条会员记录！"));
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes, writeCsv(exportRecords(db(), ImportKind::Members)));
    EXPECT_FALSE(bytes.contains("secret"));
    EXPECT_TRUE(bytes.contains(u("K1,甲,,储值卡,,12.50").toUtf8()));
    ASSERT_TRUE(exportList(*ctx, files, ImportKind::Members, nullptr));
    QFile book(sheet);
    ASSERT_TRUE(book.open(QIODevice::ReadOnly));
    EXPECT_TRUE(book.read(2) == "PK");  // an Office Open XML package
}

}  // namespace
