/*
 * Checks the technician board: filtering the list by shift and name, changing a technician's state
 * with the buttons, and choosing the icons. The tests arrange rows in 技师 with exec, call the
 * board's logic, then read the table back, so they see what was stored and not only what was
 * returned. The starter rows supply six technicians, and several expectations rely on their shifts
 * and names.
 */
#include "../bills/BillsTest.h"

#include "technicians/jsglLogic.h"

using namespace lanxi;
using namespace lanxi::technicians;
using namespace lanxi::test;

namespace {

class TechnicianBoard : public BillsTest {
protected:
    // Reopens the dataset so that rows changed by the test are seen, then applies the filter and
    // collects the numbers in dataset order.
    QStringList filtered(const char* shift, const char* name) {
        Dataset& ds = dm().ADODS_jsgl;
        ds.close();
        ds.open();
        ds.setFilter(technicianFilter(u(shift), u(name)));
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) out << ds.text(u("编号"));
        return out;
    }
    QString state(const char* no) {
        return text(u("SELECT [当前状态] FROM [技师] WHERE [编号]=:b"), {{"b", u(no)}});
    }
    QString serving(const char* no) {
        return text(u("SELECT [当前服务对象] FROM [技师] WHERE [编号]=:b"), {{"b", u(no)}});
    }
};

// Shift and name must both match: 刘 finds 04 on the late shift but nobody on the early one. The
// first choice and an empty name each lift their condition.
TEST_F(TechnicianBoard, FiltersByShiftAndName) {
    EXPECT_EQ(shiftChoices(*ctx), QStringList({u("所有班次"), u("早班"), u("晚班")}));
    EXPECT_EQ(filtered("所有班次", "").size(), 6);
    EXPECT_EQ(filtered("早班", ""), QStringList({u("01"), u("02"), u("03")}));
    EXPECT_EQ(filtered("晚班", "刘"), QStringList{u("04")});
    EXPECT_EQ(filtered("早班", "刘"), QStringList());
}

// keepsServing tells whether the text about the guest being served survives the button.
struct StateCase {
    StateButton button;
    const char* state;
    bool keepsServing;
    int image;
};
class StateButtons : public TechnicianBoard, public ::testing::WithParamInterface<StateCase> {};

// Technician 01 starts out busy with a guest, so a cleared text is the button's doing. An empty
// field equals QString() because Qt compares null and empty strings as equal.
TEST_P(StateButtons, SetTheStateAfterAsking) {
    exec(
        u("UPDATE [技师] SET [当前状态]='忙', [当前服务对象]='正在为101:做足疗服务' WHERE "
          "[编号]='01'"));
    ASSERT_TRUE(SetTechnicianState(*ctx, u("01"), GetParam().button));
    EXPECT_EQ(prompter.last(), u("确定要改变技师状态吗？"));
    EXPECT_EQ(state("01"), u(GetParam().state));
    EXPECT_EQ(serving("01"), GetParam().keepsServing ? u("正在为101:做足疗服务") : QString());
    EXPECT_EQ(buttonImage(GetParam().button), GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StateButtons,
    ::testing::Values(
        StateCase{
            .button = StateButton::OffWork, .state = "停工", .keepsServing = false, .image = 2},
        StateCase{
            .button = StateButton::BackToWork, .state = "闲", .keepsServing = false, .image = 0},
        StateCase{.button = StateButton::Free, .state = "闲", .keepsServing = false, .image = 0},
        StateCase{.button = StateButton::Busy, .state = "忙", .keepsServing = true, .image = 1}));

// The state is written only after the question is answered with yes.
TEST_F(TechnicianBoard, CancelChangesNothing) {
    prompter.answer(false);
    EXPECT_FALSE(SetTechnicianState(*ctx, u("02"), StateButton::OffWork));
    EXPECT_EQ(state("02"), u("闲"));
}

// 请假 is not a state the icons know, so 04 gets image 0 like a free technician. The filter compares
// the stored text, however, so only the three untouched technicians count as 闲.
TEST_F(TechnicianBoard, IconsShowStatesAndUnknownStatesOnlyInTheFullList) {
    exec(u("UPDATE [技师] SET [当前状态]='忙' WHERE [编号]='02'"));
    exec(u("UPDATE [技师] SET [当前状态]='停工' WHERE [编号]='03'"));
    exec(u("UPDATE [技师] SET [当前状态]='请假' WHERE [编号]='04'"));
    const auto all = technicianIcons(*ctx);
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(all[1].caption, u("02(王丽)"));
    EXPECT_EQ(all[1].image, 1);
    EXPECT_EQ(all[2].image, 2);
    EXPECT_EQ(all[3].image, 0);
    EXPECT_EQ(technicianIcons(*ctx, u("闲")).size(), 3);
    EXPECT_EQ(technicianIcons(*ctx, u("忙")).size(), 1);
}

TEST_F(TechnicianBoard, NeedsTheRight) {
    session.currentOperator = u("小王");
    EXPECT_FALSE(mayManageTechnicians(*ctx));
    EXPECT_EQ(prompter.last(), u("对不起，您无权进行技师管理！"));
    EXPECT_EQ(prompter.lastKind(), u("error"));
}

}  // namespace
