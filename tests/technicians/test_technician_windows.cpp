/*
 * Drives the technician windows the way an operator does: fields are typed into, buttons clicked,
 * and the outcome is read back from the database, the grids or the last prompt. The fixture adds
 * typing and screenshots to BillsTest. Each window is given its data before it is shown, and a
 * save is checked by a query on the table, not by what the window displays.
 */
#include "../bills/BillsTest.h"
#include "WidgetTest.h"

#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "technicians/fwbc.h"
#include "technicians/fwstccx.h"
#include "technicians/jsgl.h"
#include "technicians/jspb.h"
#include "technicians/jssz.h"
#include "technicians/tcsz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::technicians;
using namespace lanxi::test;

namespace {

class TechnicianWindows : public BillsTest {
protected:
    // Without a shots folder this does nothing, so an ordinary run writes no pictures. A failed
    // grab is reported, but the test goes on.
    void shot(QWidget* w, const char* name) {
        if (!shotsFolder().isEmpty()) {
            EXPECT_TRUE(grabToPng(w, shotsFolder() + u("/technicians-") + u(name) + u(".png")));
        }
    }
    // Typed keys; Chinese comes in as the input method commits it.
    static void type(QLineEdit* e, const char* text) {
        e->setFocus();
        // With everything selected, the new text replaces the old instead of being added to it.
        e->selectAll();
        const QString t = u(text);
        // Key events are sent only when the whole text is below code 128. One character above
        // that, as in "夜班", sends the whole text through insert() instead.
        bool ascii = true;
        for (QChar c : t) ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(e, t);
        else
            e->insert(t);
    }
};

TEST_F(TechnicianWindows, ANightShiftTypedInTheShiftWindowIsSaved) {
    TfwbcForm w(*ctx);
    w.load(ShiftEntry{});
    w.show();
    type(w.Edit1, "夜班");
    w.MaskEdit1->setCursorPosition(0);
    // Only the digits are typed; the colons belong to the edit's mask, so "220000" is saved as
    // 22:00:00.
    type(w.MaskEdit1, "220000");
    type(w.MaskEdit2, "060000");
    click(w.CheckBox1);
    shot(&w, "fwbc");
    click(w.BitBtn1);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(text(u("SELECT [上班时间] || '-' || [下班时间] || '-' || [不自动轮班] FROM [班次] "
                     "WHERE [班次]='夜班'")),
              u("22:00:00-06:00:00-1"));
}

TEST_F(TechnicianWindows, TheTechnicianWindowAddsATechnician) {
    TjsszForm w(*ctx);
    w.load(TechnicianEntry{});
    w.show();
    type(w.Edit1, "09");
    type(w.Edit2, "孙悦");
    // Index 1 is 高级技师, as the saved row shows. The sex is not touched here, so the 男 expected
    // below is what the window offers for an empty entry.
    w.ComboBox2->setCurrentIndex(1);
    shot(&w, "jssz");
    click(w.BitBtn1);
    EXPECT_EQ(text(u("SELECT [姓名] || [性别] || [技师类型] FROM [技师] WHERE [编号]='09'")),
              u("孙悦男高级技师"));
    click(w.BitBtn1);  // the window would have closed; a second click is a duplicate
    EXPECT_EQ(prompter.last(), u("该技师编号已存在！"));
}

TEST_F(TechnicianWindows, ChoosingAShiftFillsItsHoursAndConfirmSavesThem) {
    TjspbForm w(*ctx);
    ASSERT_TRUE(w.prepare(u("04")));
    w.show();
    EXPECT_EQ(w.ComboBox1->currentText(), u("晚班"));
    EXPECT_EQ(w.MaskEdit1->text(), u("18:00:00"));
    w.ComboBox1->setCurrentIndex(0);
    // Qt emits activated() only when the user picks an item, not after setCurrentIndex(), so the
    // test has to send the signal itself.
    emit w.ComboBox1->activated(0);
    EXPECT_EQ(w.MaskEdit2->text(), u("17:59:59"));
    // Typed after the shift has filled both hours, so only the end changes: 10:00:00 stays and
    // 17:59:59 gives way to 02:00:00. An end earlier than the start is accepted.
    type(w.MaskEdit2, "020000");
    shot(&w, "jspb");
    click(w.BitBtn1);
    EXPECT_EQ(
        text(u("SELECT [服务班次] || [起始时间] || [终止时间] FROM [技师] WHERE [编号]='04'")),
        u("早班10:00:0002:00:00"));
}

TEST_F(TechnicianWindows, TheCommissionQueryShowsTotalsAndTheFirstTechniciansEntries) {
    // Technician 01 gets two entries and 02 one, so the totals grid has fewer rows than the table
    // has entries.
    for (const auto& [tech, name, rate] :
         {std::tuple{"01", "李芳", 15.0}, {"01", "李芳", 0.125}, {"02", "王丽", 20.0}})
        exec(u("INSERT INTO [员工提成] ([技师编号], [技师姓名], [服务项目], [服务时间], [数量], "
               "[消费金额], [打折比例], [提成比例], [提成类别], [提成类型]) VALUES (:bh, :xm, "
               "'足疗', :sj, 1, 68, 1, :bl, 1, '轮单')"),
             {{"bh", u(tech)}, {"xm", u(name)}, {"sj", clock.now()}, {"bl", rate}});
    TfwstccxForm w(*ctx);
    w.prepare(Period::monthSoFar(clock));
    w.resize(1024, 600);
    w.show();
    EXPECT_EQ(w.MaskEdit1->text(), u("00:00:00"));
    ASSERT_EQ(w.DBGrid1->model()->rowCount(), 2);
    // 15 + 0.125 is 15.125 and appears as 15.12: the half is not rounded up.
    EXPECT_EQ(w.DBGrid1->cellText(0, u("提成金额")), u("15.12"));
    // The entries grid stays empty until a query button is clicked. After that it holds the
    // entries of the first technician listed: one for 王丽, two for 李芳 once all are shown again.
    EXPECT_EQ(w.DBGrid2->model()->rowCount(), 0);
    type(w.Edit1, "王");
    click(w.SpeedButton1);
    ASSERT_EQ(w.DBGrid1->model()->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->model()->rowCount(), 1);
    EXPECT_EQ(w.DBGrid2->cellText(0, u("提成金额")), u("20.00"));
    click(w.SpeedButton2);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    EXPECT_EQ(w.DBGrid2->model()->rowCount(), 2);
    shot(&w, "fwstccx");
    // The mask accepts these digits as 25:60:00, which is no time of day, so the query itself has
    // to refuse it.
    type(w.MaskEdit2, "256000");
    click(w.SpeedButton1);
    EXPECT_EQ(prompter.last(), u("查询时间不正确，请按“年-月-日 时:分:秒”输入！"));
}

TEST_F(TechnicianWindows, TheRulesWindowAddsAShareAndSavesIt) {
    TtcszForm w(*ctx);
    ASSERT_TRUE(w.prepare(u("004")));
    w.show();
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    w.ComboBox1->setCurrentIndex(1);
    click(w.RadioButton2);
    type(w.Edit1, "0.1");
    type(w.Edit2, "0.15");
    click(w.SpeedButton1);
    // Adding the share leaves the list at two rows.
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 2);
    click(w.CheckBox1);
    shot(&w, "tcsz");
    click(w.BitBtn1);
    // Edit1 ends up in [轮单提成], Edit2 in [点单提成], and RadioButton2 is stored as category 2.
    EXPECT_EQ(text(u("SELECT [轮单提成] || '/' || [点单提成] || '/' || [提成类别] FROM [提成设置] "
                     "WHERE [项目编码]='004' AND [技师类型]='高级技师'")),
              u("0.1/0.15/2"));
    EXPECT_EQ(count(u("SELECT count(*) FROM [提成设置] WHERE [项目编码]='005'")), 2);
}

TEST_F(TechnicianWindows, ScheduleOpensFromTheTechnicianWindow) {
    TjsglForm board(*ctx);
    TjspbForm schedule(*ctx);
    board.setScheduleWindow(&schedule);
    board.fill();
    board.show();
    board.DBGrid1->selectRow(1);
    // Registered before the click, because the click does not return until the modal window is
    // closed, and this callback closes it. The check of done afterwards proves that the window
    // opened at all.
    auto done = whenModal([](QWidget* w) {
        auto* f = qobject_cast<TjspbForm*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->ComboBox1->currentText(), u("早班"));
        f->BitBtn2->click();
    });
    click(board.BitBtn4);
    EXPECT_TRUE(*done);
}

}  // namespace

namespace {

// The period of 服务生提成查询 takes a year typed after a click anywhere on its dates.
TEST_F(TechnicianWindows, CommissionPeriodTakesATypedYear) {
    TfwstccxForm w(*ctx);
    w.prepare(Period::monthSoFar(clock));
    w.resize(1024, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (QDateEdit* date : {w.DateEdit1, w.DateEdit2}) {
        const QDate shown = date->date();
        auto* text = date->findChild<QLineEdit*>();
        // A third of the way along is an arbitrary spot in the date. Wherever the click lands, the
        // four digits must change the year and leave month and day alone.
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() / 3, text->height() / 2));
        QTest::keyClicks(date, "2025");
        EXPECT_EQ(date->date(), QDate(2025, shown.month(), shown.day()))
            << date->objectName().toStdString();
    }
}

}  // namespace
