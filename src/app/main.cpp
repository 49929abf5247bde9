/*
 * Starts the program in one of two ways: with --create-database it writes a new database file and
 * exits, otherwise it opens the configured database and shows the main window. Settings are read
 * first because both ways need them. The exit code is 2 for a missing path and 1 for a database
 * error.
 */
#include "app/AppSettings.h"
#include "app/Clock.h"
#include "app/OpenDatabase.h"
#include "db/DbError.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <cstdio>

using namespace lanxi;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("岚汐足浴管理系统"));
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString ini = AppSettings::settingsFileFor(QCoreApplication::applicationFilePath());
    const AppSettings settings = AppSettings::read(ini, programDir);
    SystemClock clock;

    const QStringList args = QCoreApplication::arguments();
    const int create = int(args.indexOf(QStringLiteral("--create-database")));
    if (create >= 0) {
        // In "lanxi --create-database a.db" the option is at 1 and the path at 2 of 3 arguments;
        // without a path, 1 + 1 reaches the size 2.
        if (create + 1 >= args.size()) {
            std::fputs("usage: lanxi --create-database PATH\n", stderr);
            return 2;
        }
        try {
            CreateDatabaseFile(args.at(create + 1), settings.initialPassword, clock);
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }

    // Declared before the window, so it is destroyed after it.
    std::unique_ptr<Connection> connection;
    try {
        connection = OpenDatabase(settings, clock);
    } catch (const DbError& e) {
        QMessageBox::critical(nullptr, QStringLiteral("提示信息"), e.message());
        return 1;
    }
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("岚汐足浴管理系统"));
    w.setCentralWidget(new QLabel(QStringLiteral("岚汐足浴管理系统"), &w));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
