#include "program/StartUp.h"

#include "app/AppDesk.h"
#include "app/AppSettings.h"
#include "app/ApplyInputMethod.h"
#include "app/Clock.h"
#include "app/DeskClock.h"
#include "app/InputMethods.h"
#include "app/LogKey.h"
#include "app/OpenDatabase.h"
#include "app/kavoDM.h"
#include "app/kit/Desk.h"
#include "app/kit/FilePicker.h"
#include "app/kit/MessagePrompter.h"
#include "app/splash.h"
#include "app/userinfoLogic.h"
#include "auth/AuthDesk.h"
#include "auth/login.h"
#include "bills/BillsDesk.h"
#include "board/BoardDesk.h"
#include "board/BoardModel.h"
#include "board/BoardWidget.h"
#include "board/ChangeFeed.h"
#include "checkout/CheckoutDesk.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "frame/main.h"
#include "maintenance/MaintenanceDesk.h"
#include "maintenance/Stations.h"
#include "maintenance/datarestoreLogic.h"
#include "members/MembersDesk.h"
#include "receipts/ReceiptsDesk.h"
#include "reconcile/ReconcileDesk.h"
#include "reports/ReportsDesk.h"
#include "reservations/ReservationsDesk.h"
#include "settings/SettingsDesk.h"
#include "technicians/TechniciansDesk.h"
#include "transfer/TransferDesk.h"
#include "web/WebDesk.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>
#include <future>
#include <memory>
#include <optional>

namespace lanxi {

namespace {

// The desktop's input methods, listed once (listing may start a program).
class ListedOnce final : public InputMethods {
public:
    explicit ListedOnce(std::unique_ptr<InputMethods> methods) : m_methods(std::move(methods)) {}
    QStringList installed() const override {
        if (!m_listed) m_listed = m_methods->installed();
        return *m_listed;
    }
    void activate(const QString& name) override { m_methods->activate(name); }

private:
    std::unique_ptr<InputMethods> m_methods;
    mutable std::optional<QStringList> m_listed;
};

// The main window with the boards and every subsystem wired to its entries; the windows
// themselves are made on first use.
struct Frame {
    Frame(const Context& ctx, const AppSettings& settings, const QString& iniPath,
          FilePicker& files)
        : methods(desktopInputMethods()),
          main(ctx),
          shelf(new WindowShelf(&main)),
          feed(new ChangeFeed(ctx.db(), &main)),
          desk(ctx, settings, iniPath, QCoreApplication::applicationDirPath(), files, methods,
               *shelf, &main) {}

    ListedOnce methods;  // outlives the fields that switch to it
    TmainForm main;
    WindowShelf* shelf;
    ChangeFeed* feed;
    Desk desk;
    BoardWidget* boards = nullptr;
};

// What a run holds from its start to its end.
struct Run {
    Run(QApplication& app, const AppSettings& settings, QString iniPath)
        : app(app), settings(settings), iniPath(std::move(iniPath)) {}

    QApplication& app;
    const AppSettings& settings;
    QString iniPath;
    MessagePrompter prompter;
    std::unique_ptr<Connection> connection;
    std::optional<DeskClock> clock;
    std::optional<TkavoDMForm> dm;
    Session session;
    std::optional<BoardModel> board;
    std::optional<Context> ctx;
    QtFilePicker files;
    QPointer<TsplashForm> splash;
    std::optional<TLoginForm> login;
    std::unique_ptr<Frame> frame;  // built once the login window shows
};

// Shows the splash (once); it paints the picture drawn meanwhile.
void showSplash(Run& run) {
    if (!run.splash || run.splash->isVisible()) return;
    run.splash->showCentred();
}

// The start's messages: the splash shows before the first, so that it is the only window
// behind a message that ends the start.
class SplashFirst final : public Prompter {
public:
    explicit SplashFirst(Run& run) : m_run(run) {}
    void error(const QString& text) override { before().error(text); }
    void warning(const QString& text) override { before().warning(text); }
    void information(const QString& text) override { before().information(text); }
    bool question(const QString& text) override { return before().question(text); }

private:
    Prompter& before() {
        showSplash(m_run);
        return m_run.prompter;
    }
    Run& m_run;
};

void leave(Run& run) {
    run.dm->closeAll();
    try {
        maintenance::leaveStation(*run.connection, maintenance::thisStation());
    } catch (const DbError&) {
    }
    run.connection->close();
    QApplication::quit();
}

// The frame's part of the desk: the main window's entries, title, status bar and the way
// back to the login window.
void wireFrame(Run& run, Frame& f) {
    Desk& desk = f.desk;
    desk.setHandler = [&f](const QString& name, std::function<void()> handler) {
        f.main.setHandler(name, std::move(handler));
    };
    desk.frame.setVenueName = [&f](const QString& name) { f.main.setVenueName(name); };
    desk.frame.setOperatorName = [&f](const QString& name) { f.main.setOperatorName(name); };
    desk.frame.statusMessage = [&f](const QString& text, int ms) {
        f.main.statusBar()->showMessage(text, ms);
    };
    desk.frame.backToLogin = [&run, &f] {
        f.desk.boards.readAnew();
        f.main.hide();
        run.login->showAgain();
    };
    f.main.loginTasks = [&desk] {
        for (const auto& task : desk.frame.afterLogin) task();
    };
    QObject::connect(&f.main, &TmainForm::leaveSystem, &run.app, [&run] { leave(run); });
    // The input method of the settings file goes onto each window's fields as it is made.
    desk.shelf.made = [&run, &f](const QList<QWidget*>& windows) {
        ApplyInputMethod(run.settings.inputMethod, windows, f.methods);
    };
}

// The main window's creation: the change feed first, so that nothing committed elsewhere
// from now on is missed, then the boards, the start-up tasks and the 30-second timer.
void buildFrame(Run& run) {
    if (run.frame) return;
    run.frame = std::make_unique<Frame>(*run.ctx, run.settings, run.iniPath, run.files);
    Frame& f = *run.frame;
    wireFrame(run, f);
    run.board->follow(*f.feed);
    f.boards = wireBoards(f.desk, *run.board, *f.feed);
    f.boards->hostIn(f.main.leftLayout(), f.main.boardLayout());
    f.boards->usePopupMenus(f.main.PopupMenu1, f.main.PopupMenu2);
    QObject::connect(f.boards->timer(), &QTimer::timeout, &f.main,
                     [&run] { run.clock->measure(*run.connection); });
    for (auto wire : {wireFrameWindows, wireReceipts, wireAuth, wireTechnicians, wireMembers,
                      wireBills, wireCheckout, wireSettings, wireReports, wireReservations,
                      wireMaintenance, wireWeb, wireTransfer, wireReconcile})
        wire(f.desk);
    f.feed->start();
    f.boards->create();
    f.shelf->made({&f.main});
}

// Builds the rest once the login window has been painted (or at the login, if sooner).
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, m_then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

// The login window, the application's main window: closing it ends the program.
void showLogin(Run& run) {
    run.login->attach(*run.ctx);
    QObject::connect(&*run.login, &TLoginForm::closeSystem, &run.app, [&run] { leave(run); });
    QObject::connect(&*run.login, &TLoginForm::loggedIn, &run.app, [&run] {
        buildFrame(run);
        delete run.splash;
        run.session.venueName = readVenueInfo(*run.dm).name;
        run.frame->main.afterLogin();
    });
    new AfterFirstPaint(&*run.login, [&run] { buildFrame(run); });
    // Both windows are shown from the event loop, the login window on top: a splash shown
    // before the loop runs has Qt process every pending event first.
    QTimer::singleShot(0, &*run.login, [&run] {
        showSplash(run);
        run.login->show();
        run.login->raise();
    });
}

}  // namespace

std::future<void> startLayoutBuild() {
    // With a connection of its own; after a failure here the check builds it itself.
    return std::async(std::launch::async, [] {
        try {
            schema::layoutAt(schema::latestVersion());
        } catch (const DbError&) {
        }
    });
}

int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath) {
    SystemClock clock;
    return StartUp(app, settings, iniPath, clock);
}

namespace {

// Opens the database for the start. One the program cannot use is named with what it lacks;
// when a restore kept the copy it replaced, one button puts that copy back and the start goes
// on with it. Null when the program cannot start.
std::unique_ptr<Connection> openForStart(const AppSettings& settings, const Clock& clock,
                                         Prompter& prompter) {
    const QString file = settings.database.sqlitePath;
    try {
        return OpenDatabase(settings, clock);
    } catch (const UnusableDatabase& e) {
        const QString kept = beforeRestoreCopyOf(file);
        if (settings.database.engine != Engine::SQLite || !QFileInfo::exists(kept)) {
            prompter.error(e.message());
            return nullptr;
        }
        if (!prompter.question(
                QStringLiteral(
                    "%1\n\n恢复前的数据库保留在 %2。按“确定”放回恢复前的数据库并用它启动，"
                    "按“取消”退出程序。")
                    .arg(e.message(), kept)))
            return nullptr;
        try {
            putBackKeptCopy(file);
            return OpenDatabase(settings, clock);
        } catch (const DbError& again) {
            prompter.error(QStringLiteral("放回恢复前的数据库失败：%1").arg(again.message()));
            return nullptr;
        }
    } catch (const DbError& e) {
        prompter.error(e.message());
        return nullptr;
    }
}

int runProgram(QApplication& app, const AppSettings& settings, const QString& iniPath,
               const Clock& clock);

}  // namespace

int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath,
            const Clock& clock) {
    // A failure that reaches this far ends the program with its message, never silently.
    try {
        return runProgram(app, settings, iniPath, clock);
    } catch (const DbError& e) {
        MessagePrompter prompter;
        prompter.error(QStringLiteral("程序无法启动：%1").arg(e.message()));
    } catch (const std::exception& e) {
        MessagePrompter prompter;
        prompter.error(QStringLiteral("程序无法启动：%1").arg(QString::fromLocal8Bit(e.what())));
    }
    return 1;
}

namespace {

// The connection, the data module and the login window, which shows with the splash. False
// when the start ends here (the message has been shown over the splash).
bool openAndShowLogin(Run& run, const Clock& clock) {
    SplashFirst prompter(run);
    run.connection = openForStart(run.settings, clock, prompter);
    if (!run.connection) return false;
    try {
        if (const QString notice = maintenance::interruptedRestoreNotice(*run.connection);
            !notice.isEmpty())
            prompter.warning(notice);
    } catch (const DbError&) {
    }
    // One clock for the desk: on PostgreSQL "now" is the server's.
    run.clock.emplace(clock);
    run.clock->measure(*run.connection);
    run.dm.emplace(*run.connection);
    run.board.emplace(*run.connection);
    run.ctx.emplace(Context{*run.dm, run.prompter, *run.clock, run.session, *run.board});
    // This station's name and the key signing its rows in the log of sensitive actions.
    run.session.station = QSysInfo::machineHostName();
    run.session.logKey = loadOrCreateLogKey(logKeyFileFor(run.iniPath));
    showLogin(run);
    return true;
}

int runProgram(QApplication& app, const AppSettings& settings, const QString& iniPath,
               const Clock& clock) {
    QApplication::setApplicationName(QStringLiteral("岚汐足浴管理系统"));
    Run run(app, settings, iniPath);
    // The layout the database is checked against is built meanwhile, unless it has been
    // already. The thread ends before this function returns.
    const std::future<void> layout = startLayoutBuild();
    // The splash picture is drawn on a thread of its own while the database opens (the
    // splash's first paint waits for it); the splash shows with the login window, or before a
    // message if the start stops first. It stays until a login succeeds.
    run.splash = new TsplashForm;
    run.splash->setPicture(std::async(
        std::launch::async, [canvas = TsplashForm::canvas(), font = QApplication::font()] {
            return TsplashForm::picture(canvas, font);
        }));
    // The login window does not need the database: built while the layout the database is
    // checked against is still being built, its operator list filled once the check passed.
    run.login.emplace(run.prompter);
    try {
        if (!openAndShowLogin(run, clock)) {
            delete run.splash;
            return 1;
        }
    } catch (...) {
        showSplash(run);  // behind the message that ends the start
        throw;
    }
    const int code = app.exec();
    delete run.splash;
    return code;
}

}  // namespace

}  // namespace lanxi
