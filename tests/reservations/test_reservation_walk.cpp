// Reservations through the real program: a room for the evening and two tags for a group
// reserved from the boards' pop-ups, listed and printed for today, one changed, one
// cancelled, and the guest of one checked in on arrival by a double-click on the board.

#include "ProgramWalk.h"
#include "Text.h"
#include "board/BoardModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

using namespace lanxi;
using namespace lanxi::test;

namespace {

int pictureOf(QListView* board, const QString& number) {
    auto* m = board->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data(BoardPage::NumberRole).toString() == number)
            return m->index(r, 0).data(BoardPage::PictureRole).toInt();
    return -9;
}

// Fills the registration window that opens next with a guest and the times of this evening,
// optionally another number or the cancelled state, and saves.
std::shared_ptr<bool> whenRegistering(const char* guest, const char* arrival, const char* hold,
                                      const char* number = nullptr, bool cancel = false,
                                      const char* picture = nullptr) {
    return whenModal(
        [=](QWidget* w) {
            if (guest) w->findChild<QLineEdit*>("Edit1")->setText(u(guest));
            if (arrival) w->findChild<QLineEdit*>("MaskEdit1")->setText(u(arrival));
            if (hold) w->findChild<QLineEdit*>("MaskEdit2")->setText(u(hold));
            auto* numbers = w->findChild<QComboBox*>("ComboBox2");
            if (number) numbers->setCurrentIndex(numbers->findText(u(number)));
            if (cancel) w->findChild<QRadioButton*>("RadioButton2")->click();
            if (picture) shot(w, picture);
            w->findChild<QPushButton*>("BitBtn1")->click();
        },
        "lanxi::reservations::TyddjForm");
}

class ReservationWalk : public FrontDeskWalk {};

TEST_F(ReservationWalk, ReserveListChangeCancelAndArrive) {
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        auto label = [main](const char* name) { return main->findChild<QLabel*>(name)->text(); };
        auto* tags = main->findChild<QListView*>("ListView1");
        auto* rooms = main->findChild<QListView*>("ListView2");
        auto* tagTab = main->findChild<QAbstractButton*>("Panel5");
        auto* roomTab = main->findChild<QAbstractButton*>("Panel6");
        ASSERT_TRUE(tags && rooms && tagTab && roomTab);
        for (const char* entry : {"ToolButton2", "tagBkyd", "roomYdfj"})
            EXPECT_TRUE(main->entry(u(entry))->isEnabled()) << entry;

        // Room T002 for this evening, from the room pop-up.
        roomTab->click();
        ASSERT_TRUE(selectOnBoard(rooms, u("T002")));
        auto room =
            whenRegistering("王先生", "19:00:00", "21:00:00", nullptr, false, "reservation-1-room");
        main->trigger(u("roomYdfj"));
        EXPECT_TRUE(*room);
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='T002'")).toString(), "预订");
        EXPECT_EQ(pictureOf(rooms, u("T002")), 2);
        EXPECT_EQ(label("Label24"), "5");
        EXPECT_EQ(label("Label25"), "1");
        shot(main, "reservation-2-rooms");

        // Two tags for a group, from the tag pop-up.
        tagTab->click();
        for (const char* tag : {"106", "107"}) {
            ASSERT_TRUE(selectOnBoard(tags, u(tag)));
            auto group = whenRegistering("旅游团", "18:30:00", "20:00:00");
            main->trigger(u("tagBkyd"));
            EXPECT_TRUE(*group) << tag;
        }
        EXPECT_EQ(pictureOf(tags, u("106")), 2);
        EXPECT_EQ(label("Label24"), "28");
        EXPECT_EQ(label("Label25"), "2");

        // The list for today, printed; 107 moved to 108, the room cancelled.
        auto managed = whenModal(
            [&](QWidget* w) {
                auto* grid = w->findChild<DbGrid*>("DBGrid1");
                w->findChild<QMenu*>("PopupMenu1")->actions().at(0)->trigger();  // today
                EXPECT_EQ(grid->model()->rowCount(), 3);
                EXPECT_EQ(grid->cellText(0, u("宾客姓名")), "王先生");  // newest arrival first
                shot(w, "reservation-3-list");
                w->findChild<QToolButton*>("SpeedButton7")->click();
                EXPECT_TRUE(grabPreview("reservation-4-print"));

                clickRow(grid, gridRow(grid, u("预订房间编号"), u("107")), u("宾客姓名"));
                auto moved = whenRegistering(nullptr, nullptr, nullptr, "108");
                w->findChild<QToolButton*>("SpeedButton2")->click();
                EXPECT_TRUE(*moved);
                clickRow(grid, gridRow(grid, u("预订房间编号"), u("T002")), u("宾客姓名"));
                auto cancelled = whenRegistering(nullptr, nullptr, nullptr, nullptr, true,
                                                 "reservation-5-cancel");
                w->findChild<QToolButton*>("SpeedButton2")->click();
                EXPECT_TRUE(*cancelled);
                EXPECT_EQ(
                    grid->cellText(gridRow(grid, u("预订房间编号"), u("T002")), u("预订状态")),
                    "否");
                shot(w, "reservation-6-changed");
                w->close();
            },
            "lanxi::reservations::TydglForm");
        main->trigger(u("ToolButton2"));
        EXPECT_TRUE(*managed);
        EXPECT_EQ(pictureOf(tags, u("107")), 0);
        EXPECT_EQ(pictureOf(tags, u("108")), 2);
        EXPECT_EQ(label("Label24"), "28");
        EXPECT_EQ(label("Label25"), "2");
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='T002'")).toString(), "可供");

        // The group arrives: a double-click on 106 asks once and opens its bill.
        said.clear();
        auto checkedIn =
            whenModal([&](QWidget* w) { w->findChild<QPushButton*>("BitBtn1")->click(); },
                      "lanxi::bills::TlbdjForm");
        EXPECT_TRUE(doubleClickOnBoard(tags, u("106")));
        EXPECT_TRUE(waitFor([&] { return *checkedIn; }));
        const QString question =
            u("此房间已被“旅游团”预订！\n预计在2026-12-20 18:30:00到达。\n确定开单吗？");
        EXPECT_EQ(said, QStringList{question});
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='106'")).toString(), "占用");
        EXPECT_EQ(
            value(u("SELECT [预订状态] FROM [预订包间] WHERE [预订房间编号]='106'")).toString(),
            "否");
        EXPECT_EQ(pictureOf(tags, u("106")), 1);
        EXPECT_EQ(label("Label23"), "1");
        EXPECT_EQ(label("Label25"), "1");
        shot(main, "reservation-7-arrived");

        // The status window's "变为预订" on a free tag opens the registration for it.
        ASSERT_TRUE(selectOnBoard(tags, u("110")));
        auto byStatus = whenRegistering("陈先生", nullptr, nullptr);
        auto status =
            whenModal([&](QWidget* w) { w->findChild<QAbstractButton*>("SpeedButton3")->click(); },
                      "lanxi::TspztForm");
        main->trigger(u("tagSpzt"));
        EXPECT_TRUE(*status);
        EXPECT_TRUE(waitFor([&] { return *byStatus; }));
        EXPECT_EQ(
            value(u("SELECT [宾客姓名] FROM [预订包间] WHERE [预订房间编号]='110'")).toString(),
            "陈先生");
        EXPECT_EQ(pictureOf(tags, u("110")), 2);
        EXPECT_EQ(label("Label25"), "2");
    }));
}

}  // namespace
