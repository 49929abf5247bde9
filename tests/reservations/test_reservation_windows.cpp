// The registration, management and range windows driven as an operator drives them.

#include "ReservationsTest.h"
#include "WidgetTest.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Edits.h"
#include "app/kit/FilePicker.h"
#include "reservations/ydbjcx.h"
#include "reservations/yddj.h"
#include "reservations/ydgl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::reservations;
using namespace lanxi::test;

namespace {

// Finds a child by type and object name and puts a missing name into the test output. It uses
// EXPECT because the ASSERT macros return without a value, which a function returning a pointer
// cannot do.
template <typename T>
T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

void shoot(QWidget* w, const char* name) {
    if (shotsFolder().isEmpty()) return;
    w->resize(1024, 768);
    grabToPng(w, shotsFolder() + "/reservations-" + name + ".png");
}

// Sends real key presses instead of calling setText, so the box's own input handling takes part.
// The cursor goes back to 0 after clearing so that digits fill from the first position: "173000"
// becomes "17:30:00".
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    box->setCursorPosition(0);
    QTest::keyClicks(box, text);
}

class ReservationWindows : public ReservationsTest {
protected:
    // The base goes first because the window is built on the context it sets up; TearDown runs in
    // the opposite order, so the window is gone before the fixture is taken down.
    void SetUp() override {
        ReservationsTest::SetUp();
        ydgl = std::make_unique<TydglForm>(*ctx, picker);
    }
    void TearDown() override {
        ydgl.reset();
        ReservationsTest::TearDown();
    }
    TyddjForm* yddj() { return ydgl->yddjForm(); }
    QStringList guestsShown(DbGrid* grid) {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->cellText(r, "宾客姓名");
        return out;
    }
    // Declared before the window that is given it, so it is destroyed after it.
    ScriptedFilePicker picker;
    std::unique_ptr<TydglForm> ydgl;
};

TEST_F(ReservationWindows, ANewReservationIsTypedInAndCheckedBoxByBox) {
    yddj()->prepareNew();
    yddj()->show();
    auto* type = child<QComboBox>(yddj(), "ComboBox1");
    auto* number = child<DropDownBox>(yddj(), "ComboBox2");
    auto* arrival = child<QLineEdit>(yddj(), "MaskEdit1");
    EXPECT_EQ(type->count(), 4);
    EXPECT_EQ(type->currentIndex(), -1);
    // With the test clock at 14:00 the window proposes an arrival three hours ahead and a hold
    // time one hour after that.
    EXPECT_EQ(arrival->text(), "17:00:00");
    EXPECT_EQ(child<QLineEdit>(yddj(), "MaskEdit2")->text(), "18:00:00");
    EXPECT_TRUE(child<QCheckBox>(yddj(), "CheckBox1")->isChecked());
    // A new reservation has no state to choose. isVisible() is false for every child of a hidden
    // window, so this check means something only after show() above.
    EXPECT_FALSE(child<QRadioButton>(yddj(), "RadioButton1")->isVisible());

    number->showPopup();  // no type yet
    EXPECT_EQ(prompter.last(), "请选择预订规格！");
    EXPECT_TRUE(waitFor([&] { return type->hasFocus(); }));

    auto* name = child<QLineEdit>(yddj(), "Edit1");
    name->setFocus();
    name->setText("周女士");
    // Return in a dialog can also press the default button, so the window must still be open
    // afterwards.
    QTest::keyClick(name, Qt::Key_Return);  // Enter moves on
    EXPECT_TRUE(child<QLineEdit>(yddj(), "Edit2")->hasFocus());
    EXPECT_TRUE(yddj()->isVisible());

    // Choosing the type refills the number box, here with T005 and T006, and leaves nothing
    // selected.
    type->setCurrentIndex(type->findText("豪华包间"));
    EXPECT_EQ(number->count(), 2);
    EXPECT_EQ(number->currentIndex(), -1);
    number->setCurrentIndex(number->findText("T006"));
    // The box takes any digits; the range of hours and minutes is checked only on saving, which
    // then writes nothing and returns the focus here.
    typeInto(arrival, "257000");
    EXPECT_EQ(arrival->text(), "25:70:00");
    click(child<QPushButton>(yddj(), "BitBtn1"));
    EXPECT_EQ(prompter.last(), "请输入正确的预抵时间！");
    EXPECT_TRUE(arrival->hasFocus());
    EXPECT_EQ(count("SELECT COUNT(*) FROM [预订包间]"), 0);
    shoot(yddj(), "yddj");

    typeInto(arrival, "173000");
    click(child<QPushButton>(yddj(), "BitBtn1"));
    EXPECT_FALSE(yddj()->isVisible());
    // The phone was left empty, and saving puts "无" into the box. The window is only hidden, so
    // its boxes can still be read.
    EXPECT_EQ(child<QLineEdit>(yddj(), "Edit2")->text(), "无");
    EXPECT_EQ(scalar("SELECT [预抵时间] FROM [预订包间] WHERE [宾客姓名]='周女士'").toString(),
              "2026-12-20 17:30:00");
    EXPECT_EQ(stateOf("T006"), "预订");
}

TEST_F(ReservationWindows, TheListIsSearchedFilteredChangedAndDeleted) {
    const qint64 wang = reserved("小型包间", "T002", "王先生", at(19));
    reserved("普通手牌", "106", "旅游团", at(12), false);
    reserved("VIP手牌", "V02", "钱女士", at(10).addDays(1));
    ydgl->prepare();
    ydgl->show();
    auto* grid = child<DbGrid>(ydgl.get(), "DBGrid1");
    // Newest arrival first: tomorrow 10:00, today 19:00, today 12:00. The last one has ended and
    // is listed all the same.
    EXPECT_EQ(guestsShown(grid), (QStringList{"钱女士", "王先生", "旅游团"}));
    EXPECT_TRUE(grid->isColumnHidden(grid->datasetModel()->columnOf("编号")));
    EXPECT_TRUE(grid->isColumnHidden(grid->datasetModel()->columnOf("自动取消")));
    EXPECT_EQ(grid->palette().color(QPalette::Highlight), QColor(50, 255, 50));
    shoot(ydgl.get(), "ydgl");

    // Part of a number is enough to find T002; SpeedButton6 then brings the full list back.
    child<QLineEdit>(ydgl.get(), "Edit1")->setText("T00");
    click(child<QToolButton>(ydgl.get(), "SpeedButton4"));
    EXPECT_EQ(guestsShown(grid), QStringList{"王先生"});
    click(child<QToolButton>(ydgl.get(), "SpeedButton6"));
    EXPECT_EQ(guestsShown(grid).size(), 3);

    // "预订时间范围在......": the range window opens on the last six hours.
    auto ranged = whenModal(
        [&](QWidget* w) {
            EXPECT_EQ(child<QLineEdit>(w, "MaskEdit1")->text(), "08:00:00");
            EXPECT_EQ(child<QLineEdit>(w, "MaskEdit2")->text(), "14:00:00");
            shoot(w, "ydbjcx");
            child<QPushButton>(w, "BitBtn1")->click();
        },
        "lanxi::reservations::TydbjcxForm");
    // The modal window holds up this call until it closes, so its handler had to be set up
    // beforehand.
    child<QMenu>(ydgl.get(), "PopupMenu1")->actions().at(2)->trigger();
    EXPECT_TRUE(*ranged);
    // The range applies to the arrival: only 12:00 lies between 08:00 and 14:00. All three rows
    // were booked yesterday at 14:00, so filtering on the booking time would show none.
    EXPECT_EQ(guestsShown(grid), QStringList{"旅游团"});
    child<QMenu>(ydgl.get(), "PopupMenu1")->actions().at(1)->trigger();  // tomorrow
    EXPECT_EQ(guestsShown(grid), QStringList{"钱女士"});
    // The full list is needed again, because the row looked up next arrives today and is not among
    // tomorrow's.
    click(child<QToolButton>(ydgl.get(), "SpeedButton6"));

    // A double click changes the row: the state buttons show.
    ASSERT_TRUE(dm().ADODS_ydbj.locate("编号", wang));
    auto changed = whenModal(
        [&](QWidget* w) {
            EXPECT_TRUE(child<QRadioButton>(w, "RadioButton1")->isVisible());
            EXPECT_TRUE(child<QRadioButton>(w, "RadioButton1")->isChecked());
            // The number is offered although the room is in state "预订", since this reservation is
            // the one holding it.
            EXPECT_EQ(child<QComboBox>(w, "ComboBox2")->currentText(), "T002");
            child<QLineEdit>(w, "Edit3")->setText("要安静");
            child<QPushButton>(w, "BitBtn1")->click();
        },
        "lanxi::reservations::TyddjForm");
    click(child<QToolButton>(ydgl.get(), "SpeedButton2"));
    EXPECT_TRUE(*changed);
    EXPECT_EQ(scalar("SELECT [备注] FROM [预订包间] WHERE [编号]=:bh", {{"bh", wang}}).toString(),
              "要安静");

    // Deleting acts on the row the dataset stands on, so it is placed again after the change.
    ASSERT_TRUE(dm().ADODS_ydbj.locate("编号", wang));
    // No answer is scripted, and the row goes: the prompter agrees here by default. Deleting an
    // active reservation also frees its room.
    click(child<QToolButton>(ydgl.get(), "SpeedButton3"));
    EXPECT_EQ(prompter.last(), "删除后将不能恢复，真的要删除？");
    EXPECT_EQ(guestsShown(grid), (QStringList{"钱女士", "旅游团"}));
    EXPECT_EQ(stateOf("T002"), "可供");

    ydgl->close();
    EXPECT_FALSE(dm().ADODS_ydbj.isOpen());
}

}  // namespace
