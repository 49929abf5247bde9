// The boards' pop-up menus in the real program: a right click on an occupied tag, a free tag
// and an occupied room, every entry chosen with the mouse, and what each one leads to.
#include "ProgramWalk.h"
#include "Text.h"
#include "frame/main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace lanxi;
using namespace lanxi::test;

namespace {

struct Entry {
    const char* caption;
    const char* leadsTo;  // the window opened, or the message said
};

class BoardMenus : public FrontDeskWalk {
protected:
    // A right click on the board entry of that number, as the window system delivers it;
    // the pop-up menu shown, or null.
    QMenu* rightClick(QListView* board, const QString& number) {
        QModelIndex at;
        for (int r = 0; r < board->model()->rowCount(); ++r)
            if (board->model()->index(r, 0).data().toString().endsWith(u("\n") + number))
                at = board->model()->index(r, 0);
        if (!at.isValid()) return nullptr;
        board->scrollTo(at);
        QWidget* top = board->window();
        const QPoint p = board->viewport()->mapTo(top, board->visualRect(at).center());
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, p);
        waitFor([] { return QApplication::activePopupWidget() != nullptr; }, 200);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    // Chooses the entry of the menu with the mouse; the object name of the window it opened
    // (closed again at once) or the messages it showed, "" when nothing came of it.
    QString choose(TmainForm* main, QMenu* menu, const QString& caption) {
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == caption) chosen = a;
        if (!chosen) return u("<no entry>");
        said.clear();
        QString opened;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (!top->isVisible() || top == main || qobject_cast<QMessageBox*>(top) ||
                    qobject_cast<QMenu*>(top) || top->inherits("QTipLabel") ||
                    top->objectName() == u("txckForm"))
                    continue;
                if (opened.isEmpty()) opened = top->objectName();
                if (auto* d = qobject_cast<QDialog*>(top))
                    d->reject();
                else
                    top->close();
            }
        });
        watch.start();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        waitFor([] { return false; }, 30);
        watch.stop();
        return opened.isEmpty() ? said.join(u("|")) : opened;
    }
    void walk(TmainForm* main, QListView* board, const char* number,
              std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) {
            QMenu* menu = rightClick(board, u(number));
            ASSERT_NE(menu, nullptr) << number;
            EXPECT_EQ(choose(main, menu, u(e.caption)).toStdString(), std::string(e.leadsTo))
                << number << " " << e.caption;
            if (menu->isVisible()) menu->close();
        }
    }
};

TEST_F(BoardMenus, EveryEntryOfBothPopupsLeadsWhereItSays) {
    EXPECT_TRUE(runShift([&](TmainForm* main) {
        auto* tags = main->findChild<QListView*>("ListView1");
        auto* rooms = main->findChild<QListView*>("ListView2");
        auto* roomTab = main->findChild<QAbstractButton*>("Panel6");
        auto* tagTab = main->findChild<QAbstractButton*>("Panel5");
        ASSERT_TRUE(tags && rooms && roomTab && tagTab);
        // 101 and 102 on one bill, 101 in room T001.
        auto checkedIn = checkInTags(main, {"101", "102"});
        ASSERT_TRUE(*checkedIn);
        roomTab->click();
        EXPECT_TRUE(selectOnBoard(rooms, u("T001")));
        auto roomed = whenModal(
            [&](QWidget* w) {
                auto* search = w->findChild<QLineEdit*>("Edit2");
                search->setText(u("101"));
                QTest::keyClick(search, Qt::Key_Return);
                w->findChild<QAbstractButton*>("BitBtn1")->click();
            },
            "lanxi::bills::TkfjForm");
        main->trigger("roomKfj");
        ASSERT_TRUE(*roomed);
        tagTab->click();

        const char* const notFree = "不能对处于非可供状态的手牌进行此项操作！";
        const char* const notOccupied = "不能对处于非占用状态的手牌进行此项操作！";
        walk(main, tags, "101",
             {{"顾客开单", "不能对该手牌进行此项操作！"},
              {"增加消费", "zjxfForm"},
              {"宾客结帐", "syjzForm"},
              {"分拆结帐", "syjzForm"},
              {"宾客预订", notFree},
              {"消费明细", "xfmxForm"},
              {"更换手牌", "thspForm"},
              {"修改登记", "xgdjForm"},
              {"合并帐单", "btjsForm"},
              {"手牌状态", "spztForm"}});
        walk(main, tags, "105",
             {{"顾客开单", "lbdjForm"},
              {"增加消费", notOccupied},
              {"宾客结帐", notOccupied},
              {"分拆结帐", notOccupied},
              {"宾客预订", "yddjForm"},
              {"消费明细", notOccupied},
              {"更换手牌", notOccupied},
              {"修改登记", notOccupied},
              {"合并帐单", "btjsForm"},
              {"手牌状态", "spztForm"}});
        roomTab->click();
        walk(main, rooms, "T001",
             {{"开房间", "kfjForm"},
              {"房内宾客", "xfmxForm"},
              {"换房间", "thspForm"},
              {"换服务生", "xzjsForm"},
              {"预订房间", notFree},
              {"改变房态", "spztForm"},
              {"退房间", "真的要停止此项目的消费吗？"}});
        // Answered OK: the room's hourly charge stops and the room is free again.
        EXPECT_EQ(value(u("SELECT [状态] FROM [手牌房间] WHERE [编号]='T001'")).toString(),
                  u("可供"));
        EXPECT_EQ(
            value(u("SELECT [计费方式] FROM [顾客消费] WHERE [消费项目]='T001包间'")).toString(),
            u("停止计费"));
    }));
}

}  // namespace
