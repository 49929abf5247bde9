#pragma once

#include "db/Connection.h"

#include <QString>
#include <QTime>

namespace lanxi {

// The settings file next to the program: the program's name with ".INI".
//   [rivo]      Input=<input method name>
//   [database]  Engine=sqlite|postgresql, File=<SQLite file; default data/zy.qvd below the
//               program's folder>, Host, Port, Name, User
//   [setup]     InitialPassword=<the super user's password of a newly created database>
//   [backup]    Folder=<scheduled backups; default backup below the program's folder>,
//               Time=<hh:mm, daily; default 23:00>, KeepDays=<default 7; 0 turns them off>
// The PostgreSQL password is never kept here: libpq reads it from ~/.pgpass, a service file
// or PGPASSWORD.
struct AppSettings {
    QString inputMethod;
    ConnectionSettings database;
    QString initialPassword;  // empty when not configured
    // Scheduled backups: one a day at the first start of the day and again after `backupTime`.
    QString backupFolder;
    QTime backupTime{23, 0};
    int backupKeepDays = 7;

    static QString settingsFileFor(const QString& programPath);
    static QString defaultDatabaseFile(const QString& programDir);
    static AppSettings read(const QString& iniPath, const QString& programDir);
    static void writeInputMethod(const QString& iniPath, const QString& name);
};

}  // namespace lanxi
