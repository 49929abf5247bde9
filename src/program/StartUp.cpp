#include "program/StartUp.h"

#include "app/AppDesk.h"
#include "app/AppSettings.h"
#include "app/ApplyInputMethod.h"
#include "app/Clock.h"
#include "app/DeskClock.h"
#include "app/InputMethods.h"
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
#include "frame/main.h"
#include "maintenance/MaintenanceDesk.h"
#include "maintenance/Stations.h"
#include "members/MembersDesk.h"
#include "reports/ReportsDesk.h"
#include "reservations/ReservationsDesk.h"
#include "transfer/TransferDesk.h"
#include "settings/SettingsDesk.h"
#include "technicians/TechniciansDesk.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>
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
    for (auto wire : {wireFrameWindows, wireAuth, wireTechnicians, wireMembers, wireBills,
                      wireCheckout, wireSettings, wireReports, wireReservations, wireMaintenance,
                      wireTransfer})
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
    run.login.emplace(*run.ctx);
    QObject::connect(&*run.login, &TLoginForm::closeSystem, &run.app, [&run] { leave(run); });
    QObject::connect(&*run.login, &TLoginForm::loggedIn, &run.app, [&run] {
        buildFrame(run);
        delete run.splash;
        run.session.venueName = readVenueInfo(*run.dm).name;
        run.frame->main.afterLogin();
    });
    new AfterFirstPaint(&*run.login, [&run] { buildFrame(run); });
    run.login->show();
    run.login->raise();
}

}  // namespace

int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath) {
    SystemClock clock;
    return StartUp(app, settings, iniPath, clock);
}

int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath,
            const Clock& clock) {
    QApplication::setApplicationName(QStringLiteral("岚汐足浴管理系统"));
    Run run(app, settings, iniPath);
    // The splash picture, painted at once; it stays until a login succeeds.
    run.splash = new TsplashForm;
    run.splash->showNow();
    try {
        run.connection = OpenDatabase(settings, clock);
    } catch (const DbError& e) {
        run.prompter.error(e.message());
        delete run.splash;
        return 1;
    }
    // One clock for the desk: on PostgreSQL "now" is the server's.
    run.clock.emplace(clock);
    run.clock->measure(*run.connection);
    run.dm.emplace(*run.connection);
    run.board.emplace(*run.connection);
    run.ctx.emplace(Context{*run.dm, run.prompter, *run.clock, run.session, *run.board});
    // This station's name on every row of the log of sensitive actions.
    run.session.station = QSysInfo::machineHostName();
    showLogin(run);
    const int code = app.exec();
    delete run.splash;
    return code;
}

}  // namespace lanxi
