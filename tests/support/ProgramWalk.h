#pragma once

// The whole program driven as a cashier drives it: started on a fresh database, logged in as
// the super user, every message box answered with OK and remembered, a second workstation
// for arranging and checking. Widget tests of the front desk's walks include it.

#include "TestDb.h"
#include "WidgetTest.h"
#include "app/AppSettings.h"
#include "app/Clock.h"
#include "app/OpenDatabase.h"
#include "app/kit/DbGrid.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "frame/main.h"
#include "program/StartUp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <initializer_list>
#include <memory>

namespace lanxi::test {

inline void shot(QWidget* w, const char* name) {
    const QString folder = shotsFolder();
    if (!folder.isEmpty())
        grabToPng(w, folder + QStringLiteral("/walk-") + QString::fromUtf8(name) +
                         QStringLiteral(".png"));
}

inline QWidget* visiblePreview() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("VornPreview") && top->isVisible()) return top;
    return nullptr;
}

// Grabs the preview a print opened, then closes it.
inline bool grabPreview(const char* name) {
    QWidget* preview = visiblePreview();
    if (!preview) return false;
    preview->resize(560, 780);
    waitFor([] { return false; }, 5);
    shot(preview, name);
    preview->close();
    return true;
}

inline int gridRow(DbGrid* grid, const QString& field, const QString& value) {
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->cellText(r, field) == value) return r;
    return -1;
}

inline void clickRow(DbGrid* grid, int row, const QString& field) {
    const QModelIndex cell = grid->model()->index(row, grid->datasetModel()->columnOf(field));
    waitFor([&] {  // a window that has just opened lays its rows out first
        grid->scrollTo(cell);
        return grid->isVisible() && grid->visualRect(cell).isValid();
    });
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

inline void pickLeaf(QTreeWidget* tree, const char* tag) {
    const auto found =
        tree->findItems(QString::fromUtf8(tag), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << tag;
    tree->setCurrentItem(found.first());
}

// Clicks the board entry whose caption names number, as the cashier would.
inline bool selectOnBoard(QListView* board, const QString& number) {
    auto* m = board->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        if (i.data(Qt::DisplayRole).toString().contains(number)) {
            board->scrollTo(i);
            QTest::mouseClick(board->viewport(), Qt::LeftButton, {}, board->visualRect(i).center());
            return board->currentIndex() == i;
        }
    }
    return false;
}

inline bool doubleClickOnBoard(QListView* board, const QString& number) {
    if (!selectOnBoard(board, number)) return false;
    QTest::mouseDClick(board->viewport(), Qt::LeftButton, {},
                       board->visualRect(board->currentIndex()).center());
    return true;
}

// "顾客开单" from the main window: the tags typed into the check-in window's search one by one
// with Enter, then confirmed; true once the check-in window was answered.
inline std::shared_ptr<bool> checkInTags(TmainForm* main, std::initializer_list<const char*> tags) {
    auto checkedIn = whenModal(
        [tags](QWidget* w) {
            auto* search = w->findChild<QLineEdit*>("Edit1");
            for (const char* tag : tags) {
                search->setText(QString::fromUtf8(tag));
                QTest::keyClick(search, Qt::Key_Return);
            }
            w->findChild<QAbstractButton*>("BitBtn1")->click();
        },
        "lanxi::bills::TlbdjForm");
    main->trigger("ToolButton1");
    return checkedIn;
}

// Logs in on the login window as the super user with the password; the main window shown,
// or null (the failure reported and the event loop ended with 98).
inline TmainForm* logInAsSuperUser(QWidget* login, const QString& password) {
    login->findChild<QLineEdit*>("Edit1")->setText(password);
    login->findChild<QPushButton*>("BitBtn1")->click();
    auto* main = qobject_cast<TmainForm*>(visibleWindow("mainForm"));
    if (!main) {
        ADD_FAILURE() << "no main window after the login";
        QApplication::exit(98);
    }
    return main;
}

class FrontDeskWalk : public ::testing::Test {
protected:
    void SetUp() override {
        if (testEngine() != Engine::SQLite)
            GTEST_SKIP() << "the program runs on its embedded database here";
        ini = dir.filePath("lanxi.INI");
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("setup/InitialPassword", "8888");
        s.sync();
        // Every message box is answered with OK and remembered.
        boxes.setInterval(10);
        QObject::connect(&boxes, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible()) continue;
                said << box->text();
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                if (!ok) ok = box->button(QMessageBox::Yes);
                if (!ok && !box->buttons().isEmpty()) ok = box->buttons().first();
                if (ok) ok->click();
            }
        });
        boxes.start();
    }
    QVariant value(const QString& sql, const QVariantMap& p = {}) {
        return Query::scalar(*side, sql, p);
    }
    // Starts the program on a fresh database, logs in as the super user, runs shift on the
    // main window and leaves the system ("您确定退出本系统吗？" answered OK).
    bool runShift(const std::function<void(TmainForm*)>& shift) {
        const AppSettings settings = AppSettings::read(ini, dir.path());
        bool ran = false;
        whenVisible("LoginForm", [&](QWidget* login) {
            auto* main = logInAsSuperUser(login, "8888");
            if (!main) return;
            side = OpenDatabase(settings, clock);
            main->showNormal();
            main->resize(1280, 800);
            waitFor([] { return false; }, 5);
            shift(main);
            ran = true;
            side.reset();
            main->close();
        });
        EXPECT_EQ(StartUp(*qApp, settings, ini, clock), 0);
        return ran;
    }
    double money(const QString& sql, const QVariantMap& p = {}) { return value(sql, p).toDouble(); }

    QTemporaryDir dir;
    QString ini;
    QTimer boxes;
    QStringList said;
    ManualClock clock{QDateTime(QDate(2026, 12, 20), QTime(14, 0, 0))};
    std::unique_ptr<Connection> side;  // a second workstation for arranging and checking
};

}  // namespace lanxi::test
