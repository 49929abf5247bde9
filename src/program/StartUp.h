#pragma once

class QApplication;
class QString;

namespace lanxi {
struct AppSettings;
class Clock;

// The program's start: title, splash, data module and connection, every window once in its
// fixed order, the input method of the settings file, then the message loop until the
// login window closes or the operator leaves the system. Returns the exit code.
int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath);
// The same on a given clock (the plain form runs on the system clock).
int StartUp(QApplication& app, const AppSettings& settings, const QString& iniPath,
            const Clock& clock);

}  // namespace lanxi
