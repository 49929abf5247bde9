// The import window as the operator uses it: a GB18030 file picked, its columns matched by
// their headers, the preview with the refused rows on top, the import after the question.
#include "../bills/BillsTest.h"
#include "WidgetTest.h"

#include "app/kit/FilePicker.h"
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
    files.answer(writeFile(u("卡号,姓名,余额,出生日期\r\n"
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
    EXPECT_EQ(grid->item(0, 1)->text(),
              u("储值卡余额“abc”不是不小于0且最多两位小数的金额！"));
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

}  // namespace
