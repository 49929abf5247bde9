/*
 * Drives the reconciliation window as a cashier would, by choosing a way, importing a file and
 * pressing its buttons, then reads the grids, the export, the print preview and the settings file.
 * The file picker is scripted, so each answer has to be queued before the click that asks for it.
 * The first test follows one day's statement from import to export and print. The second opens two
 * windows one after the other on the same settings file, to show what carries over from one to the
 * next.
 */
#include "RecordingBoard.h"
#include "StatementDay.h"
#include "WidgetTest.h"

#include "app/kit/FilePicker.h"
#include "reconcile/dz.h"
#include "report/vornPreview.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace lanxi;
using namespace lanxi::test;

namespace {

class ReconcileWindow : public DbTest {
public:
    Session session{s("超级用户"), s("岚汐足浴")};
    RecordingBoard board;
    ScriptedFilePicker files;
    QTemporaryDir dir;
    Context ctx() { return Context{dm(), prompter, clock, session, board}; }
    QString ini() const { return dir.filePath(s("lanxi.INI")); }
    // Returns the full path for the picker to answer with. The local QFile is flushed and closed
    // on return, so the form finds the whole file. The check is an EXPECT because ASSERT needs a
    // function returning void.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A cell without an item reads as an empty string, so a row can be compared whole.
    static QStringList row(QTableWidget* g, int r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c)
            cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return cells;
    }
};

// The cashier picks the way, imports the day's file and reads the outcome: a line per group
// with its count, the statement's and the program's amounts, fees and net figures.
TEST_F(ReconcileWindow, ImportingTheStatementShowsTheCountsAndTotalsOfEachGroup) {
    writeStatementDay(db());
    TdzForm form(ctx(), files, ini());
    form.prepare();
    EXPECT_EQ(form.DayEdit->date(), QDate(2026, 12, 20));
    EXPECT_EQ(form.MinutesBox->value(), 3);
    // There is nothing to print until a statement has been matched.
    EXPECT_FALSE(form.PrintButton->isEnabled());
    form.WayBox->setCurrentText(s("微信支付"));
    files.answer(write(s("wx.csv"), QByteArray("\xEF\xBB\xBF") + statementText.toUtf8()));
    QTest::mouseClick(form.ImportButton, Qt::LeftButton);

    EXPECT_EQ(form.AmountColumnBox->currentText(), s("订单金额"));
    EXPECT_EQ(form.ReferenceColumnBox->currentText(), s("微信订单号"));
    // Four groups and the total line. Being an ASSERT, it guards the reads of rows 0 to 4.
    ASSERT_EQ(form.SummaryGrid->rowCount(), 5);
    // After the caption and the count come amount, fee and net for the statement, then the same
    // three for the program. Net is amount less fee: 170.00 - 1.02 = 168.98.
    EXPECT_EQ(row(form.SummaryGrid, 0),
              (QStringList{s("已对平"), s("3"), s("170.00"), s("1.02"), s("168.98"), s("170.00"),
                           s("1.02"), s("168.98")}));
    EXPECT_EQ(row(form.SummaryGrid, 1),
              (QStringList{s("金额不符"), s("1"), s("88.00"), s("0.53"), s("87.47"), s("80.00"),
                           s("0.48"), s("79.52")}));
    EXPECT_EQ(row(form.SummaryGrid, 2).mid(0, 2), (QStringList{s("仅对帐单有"), s("1")}));
    EXPECT_EQ(row(form.SummaryGrid, 3).mid(0, 2), (QStringList{s("仅系统有"), s("1")}));
    EXPECT_EQ(row(form.SummaryGrid, 4),
              (QStringList{s("合计"), s("6"), s("318.00"), s("1.91"), s("316.09"), s("310.00"),
                           s("1.86"), s("308.14")}));
    EXPECT_EQ(form.DetailGrid->rowCount(), 6);
    // The details follow the order of the groups, so the one differing amount comes after the
    // three matched lines, at row 3.
    EXPECT_EQ(row(form.DetailGrid, 3).mid(0, 4),
              (QStringList{s("金额不符"), s("2026-12-20 12:00:20"), s("4200000003"), s("88.00")}));
    EXPECT_EQ(form.ProblemsLabel->text(), s("第7行：金额“5O.00”无法识别，未参加对帐。"));
    if (!shotsFolder().isEmpty()) {
        form.resize(1000, 640);
        EXPECT_TRUE(grabToPng(&form, shotsFolder() + s("/dz.png")));
    }

    // The export: the lines as shown, under their headings.
    const QString out = dir.filePath(s("out.csv"));
    files.answer(out);
    QTest::mouseClick(form.ExportButton, Qt::LeftButton);
    EXPECT_EQ(prompter.last(), s("已导出6条对帐记录！"));
    QFile exported(out);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    // The line break after the last record would give an empty part. Without it there are the
    // headings and six records, seven in all.
    const QStringList lines =
        QString::fromUtf8(exported.readAll()).split(s("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    // endsWith leaves room for a mark in front of the first heading.
    EXPECT_TRUE(
        lines[0].endsWith(s("结果,对帐单时间,交易单号,对帐单金额,对帐单手续费,收款时间,帐单号,"
                            "参考号,收款金额,收款手续费")));
    // A payment missing from the statement leaves the four statement fields empty but in place, so
    // the program's fields keep their columns.
    EXPECT_EQ(lines[6], s("仅系统有,,,,,2026-12-20 13:00:00,JZ4,134500000000000004,60.00,0.36"));

    // The print: the lines under the way's title, the groups' figures at the foot.
    QTest::mouseClick(form.PrintButton, Qt::LeftButton);
    // The preview is looked up among the form's children, which is the only hold the test has on
    // it.
    auto* preview = form.findChild<TVornPreview*>();
    ASSERT_NE(preview, nullptr);
    const QString printed = preview->report().toText();
    EXPECT_TRUE(printed.contains(s("微信支付对帐结果"))) << printed.toStdString();
    EXPECT_TRUE(
        printed.contains(s("金额不符 | 2026-12-20 12:00:20 | 4200000003 | 88.00 | 0.53 | "
                           "2026-12-20 12:00:00 | JZ3 | 4200000003 | 80.00 | 0.48")))
        << printed.toStdString();
    // The net figure is worked out for the print too: 60.00 - 0.36 = 59.64.
    EXPECT_TRUE(
        printed.contains(s("仅系统有：1笔 | 对帐单 0.00（手续费 0.00，净额 0.00）  系统 "
                           "60.00（手续费 0.36，净额 59.64）")))
        << printed.toStdString();
    preview->close();
    // The same button now gets a name ending in .xlsx. Only the presence of content is checked
    // here, since the lines themselves were compared in the CSV.
    const QString sheet = dir.filePath(s("out.xlsx"));
    files.answer(sheet);
    QTest::mouseClick(form.ExportButton, Qt::LeftButton);
    EXPECT_GT(QFileInfo(sheet).size(), 0);
    EXPECT_EQ(scalar(s("SELECT count(*) FROM [结帐收款]")).toInt(), 8);
}

// The columns chosen are kept for the way: the next file, its columns moved and its amount
// under another heading, is read by them; a wider window set by the venue is kept too.
TEST_F(ReconcileWindow, TheColumnsChosenAreKeptPerWayForTheNextFile) {
    writeStatementDay(db());
    {
        // This form is gone before the next one is built, so whatever the second knows of these
        // choices has come through the settings file.
        TdzForm form(ctx(), files, ini());
        form.prepare();
        form.WayBox->setCurrentText(s("微信支付"));
        files.answer(write(s("a.csv"), statementText.toUtf8()));
        QTest::mouseClick(form.ImportButton, Qt::LeftButton);
        form.FeeColumnBox->setCurrentText(s("（无）"));
        form.MinutesBox->setValue(5);
        // The new column and window are applied by matching again, with no second import.
        QTest::mouseClick(form.MatchButton, Qt::LeftButton);
        EXPECT_EQ(form.result().all.statementFee.text(), s("0.00"));
        // Five minutes bring the line four minutes off together with its payment.
        EXPECT_EQ(form.result().of(reconcile::Group::Matched).count, 4);
        EXPECT_EQ(form.result().all.count, 5);
    }
    QString moved = statementText;
    // Both headings become texts that neither the kept columns nor the guess recognises, so the
    // user has to choose again. The reference heading stays and is still found.
    moved.replace(s("订单金额"), s("金额X")).replace(s("交易时间"), s("时间X"));
    TdzForm again(ctx(), files, ini());
    again.prepare();
    EXPECT_EQ(again.MinutesBox->value(), 5);
    again.WayBox->setCurrentText(s("微信支付"));
    files.answer(write(s("b.csv"), moved.toUtf8()));
    QTest::mouseClick(again.ImportButton, Qt::LeftButton);
    EXPECT_EQ(again.TimeColumnBox->currentText(), s("（无）"));
    // Without a time and an amount column no matching takes place, and the summary stays empty
    // instead of showing zeros.
    EXPECT_EQ(again.SummaryGrid->rowCount(), 0);
    again.TimeColumnBox->setCurrentText(s("时间X"));
    again.AmountColumnBox->setCurrentText(s("金额X"));
    QTest::mouseClick(again.MatchButton, Qt::LeftButton);
    // Row 0 is the matched group: four again, which shows that the kept window of five minutes was
    // used.
    EXPECT_EQ(again.SummaryGrid->item(0, 1)->text(), s("4"));
    EXPECT_EQ(again.SummaryGrid->item(4, 3)->text(), s("0.00"));  // no fee column, as chosen
    // The key ends in the way's name, so each way has its own columns. The empty value after 手续费=
    // records that no fee column was chosen, which keeps it from being guessed the next time.
    EXPECT_EQ(QSettings(ini(), QSettings::IniFormat).value(s("reconcile/微信支付")).toString(),
              s("时间=时间X;交易单号=微信订单号;金额=金额X;手续费="));
}

}  // namespace
