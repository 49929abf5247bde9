/*
 * Runs in one of two ways: with --create-database and a path it writes a new database file and
 * exits, otherwise it hands over to StartUp. The settings file is read in both, since the new
 * database takes its initial password from it.
 */
#include "app/AppSettings.h"
#include "app/Clock.h"
#include "app/OpenDatabase.h"
#include "app/kit/LookAndFeel.h"
#include "db/DbError.h"
#include "program/StartUp.h"

#include <QApplication>
#include <cstdio>

using namespace lanxi;

int main(int argc, char* argv[]) {
    speakChineseToQt();
    // Declared before the layout future, so that the future's destructor, which waits for its
    // thread, runs while the application object still exists.
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int create = int(args.indexOf(QStringLiteral("--create-database")));
    // Meanwhile, for the database check of the start.
    const std::future<void> layout = create < 0 ? startLayoutBuild() : std::future<void>();
    applyLookAndFeel(app);
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString ini = AppSettings::settingsFileFor(QCoreApplication::applicationFilePath());
    const AppSettings settings = AppSettings::read(ini, programDir);

    if (create >= 0) {
        // With the option as last argument, index 1 of 2, no path follows.
        if (create + 1 >= args.size()) {
            std::fputs("usage: lanxi --create-database PATH\n", stderr);
            return 2;
        }
        try {
            SystemClock clock;
            CreateDatabaseFile(args.at(create + 1), settings.initialPassword, clock);
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    return StartUp(app, settings, ini);
}
