/*
 * Reads the program's settings from an INI file into one plain struct, and writes back the input
 * method's name. Missing or unusable entries mostly fall back to defaults, so a first start
 * without a file still gets a usable SQLite setup.
 */
#include "app/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace lanxi {

QString AppSettings::settingsFileFor(const QString& programPath) {
    const QFileInfo fi(programPath);
    // Only the last suffix is dropped: /opt/desk/front.1.exe gives /opt/desk/front.1.INI.
    return fi.absolutePath() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".INI");
}

QString AppSettings::defaultDatabaseFile(const QString& programDir) {
    return QDir(programDir).filePath(QStringLiteral("data/zy.qvd"));
}

AppSettings AppSettings::read(const QString& iniPath, const QString& programDir) {
    QSettings ini(iniPath, QSettings::IniFormat);
    AppSettings s;
    s.inputMethod = ini.value(QStringLiteral("rivo/Input")).toString();
    const QString engine =
        ini.value(QStringLiteral("database/Engine")).toString().trimmed().toLower();
    // Any other value, a missing or misspelt one included, selects SQLite.
    s.database.engine =
        (engine == QStringLiteral("postgresql") || engine == QStringLiteral("postgres"))
            ? Engine::PostgreSQL
            : Engine::SQLite;
    QString file = ini.value(QStringLiteral("database/File")).toString().trimmed();
    if (file.isEmpty())
        file = defaultDatabaseFile(programDir);
    else if (QFileInfo(file).isRelative())
        file = QDir(programDir).filePath(file);
    s.database.sqlitePath = file;
    s.database.host =
        ini.value(QStringLiteral("database/Host"), QStringLiteral("localhost")).toString();
    s.database.port = ini.value(QStringLiteral("database/Port"), 5432).toInt();
    s.database.database =
        ini.value(QStringLiteral("database/Name"), QStringLiteral("lanxi")).toString();
    s.database.user = ini.value(QStringLiteral("database/User")).toString();
    s.initialPassword = ini.value(QStringLiteral("setup/InitialPassword")).toString();
    QString folder = ini.value(QStringLiteral("backup/Folder")).toString().trimmed();
    if (folder.isEmpty())
        folder = QDir(programDir).filePath(QStringLiteral("backup"));
    else if (QFileInfo(folder).isRelative())
        folder = QDir(programDir).filePath(folder);
    s.backupFolder = folder;
    // 7:05 is accepted. An empty text or 25:00 gives an invalid time, and the struct's 23:00
    // stays.
    const QTime at = QTime::fromString(
        ini.value(QStringLiteral("backup/Time")).toString().trimmed(), QStringLiteral("H:mm"));
    if (at.isValid()) s.backupTime = at;
    // ok tells a written 0, which turns backups off, from a missing or non-numeric entry, for
    // which toInt also returns 0. Those and negative numbers leave the 7 days.
    bool ok = false;
    const int keep = ini.value(QStringLiteral("backup/KeepDays")).toInt(&ok);
    if (ok && keep >= 0) s.backupKeepDays = keep;
    return s;
}

void AppSettings::writeInputMethod(const QString& iniPath, const QString& name) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue(QStringLiteral("rivo/Input"), name.trimmed());
    ini.sync();
}

}  // namespace lanxi
