#pragma once

#include <future>

class QApplication;
class QString;

namespace lanxi {
struct AppSettings;
class Clock;

// The program's start: title, the login window built (without its operator list),
// connection and data module, then the login window with its list and the splash behind it,
// both shown from the message loop's first turn (the splash alone when the start stops with
// a message before); once
// the login window has been painted (or at the login, if sooner) the main window with the
// change feed started, the boards read and every subsystem wired to its entries, each
// window made the first time it is asked for (with the input method of the settings file on
// its fields); then the message loop until the login window closes or the operator leaves
// the system. Returns the exit code.
int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath);
// The same on a given clock (the plain form runs on the system clock).
int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath,
            const Clock& clock);

// Builds the layout the database is checked against on a thread of its own (the check waits
// for it). The program calls this as soon as the application object exists, so that the
// build runs while the look and feel and the settings are set up; StartUp starts it itself
// otherwise. Wait for the result before the application object goes.
std::future<void> startLayoutBuild();

}  // namespace lanxi
