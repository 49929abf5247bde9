// Two programs on one database, as two stations of the desk: what one station commits (a tag
// opened, a guest checked out) shows on the other's board within a second, without an
// operator action there; a change rolled back never shows; while a window of the station is
// open its board waits; what is committed while a station shows its login window is on its
// board after the login.
//
// The second station is this test program started again as a process of its own
// (TwoStations.Peer), running the whole program on the same database and taking its orders
// line by line on its standard input:
//   open <tag>      checks a guest in on the tag through the check-in window
//   checkout <tag>  settles the tag's bill in cash through the cashier window
//   see <tag> <n>   waits (at most a second) until its board shows the tag with picture n
//   picture <tag>   tells the picture its board shows for the tag
//   quit            leaves the program
// and answering each with one line "peer: ...".
#include "ProgramWalk.h"
#include "Text.h"
#include "app/kit/Edits.h"
#include "board/BoardModel.h"
#include "checkout/syjz.h"
#include "db/Transaction.h"

#include <poll.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>

using namespace lanxi;
using namespace lanxi::test;

namespace {

constexpr qint64 withinMs = 1000;
const char* const peerDatabase = "LANXI_PEER_DATABASE";  // file (SQLite) or name (PostgreSQL)

// The picture the board shows for a tag; -2 when the tag is not on the board.
int pictureOf(TmainForm* main, const QString& tag) {
    auto* tags = main->findChild<QListView*>("ListView1");
    QAbstractItemModel* m = tags->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const QModelIndex i = m->index(r, 0);
        if (i.data(BoardPage::NumberRole).toString() == tag)
            return i.data(BoardPage::PictureRole).toInt();
    }
    return -2;
}

std::string label(TmainForm* main, const char* name) {
    auto* l = main->findChild<QLabel*>(name);
    return l ? l->text().toStdString() : std::string();
}

// Milliseconds until the board showed the picture, or -1 when it did not within a second.
qint64 untilShown(TmainForm* main, const QString& tag, int picture) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() <= withinMs) {
        if (pictureOf(main, tag) == picture) return t.elapsed();
        waitFor([] { return false; }, 1);
    }
    return pictureOf(main, tag) == picture ? t.elapsed() : -1;
}

// A guest checked in on the tag through the check-in window.
bool checkIn(TmainForm* main, const QString& tag) {
    auto done = whenModal(
        [&](QWidget* w) {
            auto* search = w->findChild<QLineEdit*>("Edit1");
            search->setText(tag);
            QTest::keyClick(search, Qt::Key_Return);
            w->findChild<QPushButton*>("BitBtn1")->click();
        },
        "lanxi::bills::TlbdjForm");
    main->trigger("ToolButton1");
    return *done && pictureOf(main, tag) == 1;
}

// The tag's bill settled in cash, the amount due handed over.
bool checkOut(TmainForm* main, const QString& tag) {
    auto* tags = main->findChild<QListView*>("ListView1");
    if (!selectOnBoard(tags, tag)) return false;
    auto paid = whenModal(
        [&](QWidget* w) {
            auto* f = static_cast<TsyjzForm*>(w);
            f->CurrencyEdit2->setText(f->CurrencyEdit1->text());
            f->BitBtn1->click();
        },
        "lanxi::TsyjzForm");
    main->trigger("ToolButton3");
    return *paid && pictureOf(main, tag) == 0;
}

// One station's program: a fresh folder with its settings file (no scheduled backups), the
// shared database, every message box answered with OK.
class Station {
public:
    explicit Station(const ConnectionSettings& database) {
        ini = dir.filePath("lanxi.INI");
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue("backup/KeepDays", 0);
            s.sync();
        }
        settings = AppSettings::read(ini, dir.path());
        settings.database = database;
        boxes.setInterval(10);
        QObject::connect(&boxes, &QTimer::timeout, [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (!box || !box->isVisible()) continue;
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                if (!ok) ok = box->button(QMessageBox::Yes);
                if (ok) ok->click();
            }
            if (QWidget* preview = visiblePreview()) preview->close();
        });
        boxes.start();
    }

    // Starts the program, logs in as the super user and runs work on its main window, then
    // leaves. True when work ran.
    bool run(const std::function<void(TmainForm*)>& work) {
        return fromLogin([&](QWidget* login) {
            auto* main = logIn(login);
            if (!main) return false;
            work(main);
            return true;
        });
    }
    // Starts the program and runs work on its login window; work logs in (logIn) and
    // returns true, after which the program is left.
    bool fromLogin(const std::function<bool(QWidget*)>& work) {
        bool ran = false;
        whenVisible("LoginForm", [&](QWidget* login) {
            ran = work(login);
            if (auto* main = qobject_cast<TmainForm*>(visibleWindow("mainForm"))) main->close();
        });
        EXPECT_EQ(StartUp(*qApp, settings, ini, clock), 0);
        return ran;
    }
    static TmainForm* logIn(QWidget* login) {
        auto* main = logInAsSuperUser(login, superPassword);
        if (!main) return nullptr;
        main->showNormal();
        main->resize(1024, 768);
        return main;
    }

private:
    QTemporaryDir dir;
    QString ini;
    AppSettings settings;
    QTimer boxes;
    ManualClock clock{QDateTime(QDate(2026, 12, 20), QTime(14, 0, 0))};
};

// The other station as this test sees it: its orders and answers.
class Peer {
public:
    explicit Peer(const ConnectionSettings& db) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u(peerDatabase), db.engine == Engine::SQLite ? db.sqlitePath : db.database);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith(u("peer: "))) answers << line.mid(6);
            }
        });
        process.start(QCoreApplication::applicationFilePath(),
                      {u("--gtest_filter=TwoStations.Peer")});
    }
    ~Peer() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // The next answer, waiting at most the given time; empty when none came.
    std::string next(int ms) {
        QElapsedTimer t;
        t.start();
        waitFor([&] { return !answers.isEmpty() || t.elapsed() > ms; }, 1000000);
        return answers.isEmpty() ? std::string() : answers.takeFirst().toStdString();
    }
    std::string ask(const QString& order, int ms = 30000) {
        process.write((order + u("\n")).toUtf8());
        return next(ms);
    }
    // The peer left the program and its test passed.
    bool finished() {
        process.closeWriteChannel();
        waitFor([&] { return process.state() == QProcess::NotRunning; }, 6000);
        return process.state() == QProcess::NotRunning &&
               process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private:
    QProcess process;
    QStringList answers;
};

// The orders on standard input, read without blocking the program's event loop.
class Orders {
public:
    // The next line, or empty when standard input closed.
    QString next() {
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n');
            if (end >= 0) {
                const QString line = QString::fromUtf8(m_buffer.left(end)).trimmed();
                m_buffer.remove(0, end + 1);
                return line;
            }
            pollfd in{STDIN_FILENO, POLLIN, 0};
            if (::poll(&in, 1, 0) > 0) {
                char chunk[256];
                const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
                if (n <= 0) return {};
                m_buffer.append(chunk, n);
                continue;
            }
            waitFor([] { return false; }, 1);
        }
    }

private:
    QByteArray m_buffer;
};

void say(const QString& answer) {
    std::fprintf(stdout, "peer: %s\n", answer.toUtf8().constData());
    std::fflush(stdout);
}

class TwoStations : public ::testing::Test {};

TEST_F(TwoStations, SeeEachOthersTagOpeningsAndCheckouts) {
    TestDatabase db;
    Connection& side = db.connection();  // for the change rolled back
    Station here(db.settings());
    ASSERT_TRUE(here.run([&](TmainForm* main) {
        Peer peer(db.settings());
        ASSERT_EQ(peer.next(60000), "ready");
        const int freeBefore = std::stoi(label(main, "Label24"));

        // A tag opened at the other station shows here.
        ASSERT_EQ(peer.ask(u("open 101")), "done");
        EXPECT_GE(untilShown(main, u("101"), 1), 0) << "101 not shown occupied within 1 s";
        EXPECT_EQ(label(main, "Label23"), "1");
        EXPECT_EQ(label(main, "Label24"), std::to_string(freeBefore - 1));

        // One opened here shows there.
        ASSERT_TRUE(checkIn(main, u("102")));
        EXPECT_EQ(peer.ask(u("see 102 1")), "seen");

        // A change rolled back here never shows there; the one committed after it does.
        {
            Transaction t(side);
            Query(side, "UPDATE [手牌房间] SET [状态]='占用' WHERE [编号]='103'").exec();
        }
        ASSERT_TRUE(checkIn(main, u("104")));
        EXPECT_EQ(peer.ask(u("see 104 1")), "seen");
        EXPECT_EQ(peer.ask(u("picture 103")), "0");
        EXPECT_EQ(pictureOf(main, u("103")), 0);

        // While a window of this station is open its board waits, and catches up on closing.
        auto held = whenModal(
            [&](QWidget* w) {
                EXPECT_EQ(peer.ask(u("open 105")), "done");
                EXPECT_LT(untilShown(main, u("105"), 1), 0) << "changed under an open window";
                static_cast<QDialog*>(w)->reject();
            },
            "lanxi::bills::TlbdjForm");
        main->trigger("ToolButton1");
        EXPECT_TRUE(*held);
        EXPECT_GE(untilShown(main, u("105"), 1), 0) << "105 not shown within 1 s of closing";

        // Checkouts, both ways.
        ASSERT_EQ(peer.ask(u("checkout 101")), "done");
        EXPECT_GE(untilShown(main, u("101"), 0), 0) << "101 not shown free within 1 s";
        ASSERT_TRUE(checkOut(main, u("102")));
        EXPECT_EQ(peer.ask(u("see 102 0")), "seen");
        EXPECT_EQ(label(main, "Label23"), "2");  // 104 and 105

        EXPECT_EQ(peer.ask(u("quit")), "bye");
        EXPECT_TRUE(peer.finished());
    }));
}

// The main window before the login, once its boards are read (null when it never is).
TmainForm* boardsReadBehindTheLogin() {
    TmainForm* main = nullptr;
    waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("mainForm"))
                main = qobject_cast<TmainForm*>(top);
        auto* tags = main ? main->findChild<QListView*>("ListView1") : nullptr;
        return tags && tags->model()->rowCount() > 0;
    });
    return main;
}

// A station whose login window shows while another checks a guest in: after the login its
// board has the tag occupied (the boards were read before, behind the login window).
TEST_F(TwoStations, ACheckInWhileTheLoginWindowShowsIsOnTheBoardAfterLogin) {
    TestDatabase db;
    Station here(db.settings());
    ASSERT_TRUE(here.fromLogin([&](QWidget* login) {
        Peer peer(db.settings());
        EXPECT_EQ(peer.next(60000), "ready");
        TmainForm* behind = boardsReadBehindTheLogin();
        EXPECT_NE(behind, nullptr) << "the boards were not read behind the login window";
        EXPECT_EQ(peer.ask(u("open 101")), "done");
        // A moment on the login window, as a cashier types the password.
        waitFor([] { return false; }, 80);
        TmainForm* main = Station::logIn(login);
        if (!main) return false;
        EXPECT_GE(untilShown(main, u("101"), 1), 0) << "101 not shown occupied within 1 s";
        EXPECT_EQ(label(main, "Label23"), "1");
        EXPECT_EQ(peer.ask(u("quit")), "bye");
        EXPECT_TRUE(peer.finished());
        return true;
    }));
}

// The other station (started by the tests above, skipped on its own).
TEST_F(TwoStations, Peer) {
    const QString shared = qEnvironmentVariable(peerDatabase);
    if (shared.isEmpty()) GTEST_SKIP() << "runs as the second station of a two-station test";
    ConnectionSettings database = TestDatabase::serverSettings();
    if (testEngine() == Engine::SQLite)
        database.sqlitePath = shared;
    else
        database.database = shared;
    Station there(database);
    EXPECT_TRUE(there.run([&](TmainForm* main) {
        say(u("ready"));
        Orders orders;
        for (QString order = orders.next(); !order.isEmpty(); order = orders.next()) {
            const QStringList words = order.split(QLatin1Char(' '));
            const QString tag = words.value(1);
            if (words[0] == u("open")) {
                say(checkIn(main, tag) ? u("done") : u("failed"));
            } else if (words[0] == u("checkout")) {
                say(checkOut(main, tag) ? u("done") : u("failed"));
            } else if (words[0] == u("see")) {
                const qint64 ms = untilShown(main, tag, words.value(2).toInt());
                say(ms >= 0 ? u("seen") : u("missed"));
            } else if (words[0] == u("picture")) {
                say(QString::number(pictureOf(main, tag)));
            } else if (words[0] == u("quit")) {
                say(u("bye"));
                break;
            }
        }
    }));
}

}  // namespace
