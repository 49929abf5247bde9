/*
 * Turns the printer's group in the settings file into a PrinterSettings and back. read() starts
 * from the struct's defaults and replaces a field only as far as the stored text is usable, so a
 * missing or damaged entry still yields values within range. write() stores the fields as they
 * stand, and the ranges are applied at the next read(). Both use the same three connection names,
 * which keeps a saved choice readable.
 */
#include "receipts/PrinterSettings.h"

#include <QSettings>
#include <algorithm>

namespace lanxi {

namespace {
const QString kNetwork = QStringLiteral("network");
const QString kDevice = QStringLiteral("device");
const QString kCups = QStringLiteral("cups");

// None has no constant of its own: read() maps every text other than the three names to None, so
// "none" is simply one such text.
QString connectionName(PrinterConnection c) {
    switch (c) {
        case PrinterConnection::Network:
            return kNetwork;
        case PrinterConnection::Device:
            return kDevice;
        case PrinterConnection::Cups:
            return kCups;
        case PrinterConnection::None:
            break;
    }
    return QStringLiteral("none");
}
}  // namespace

QString PrinterSettings::where() const {
    switch (connection) {
        case PrinterConnection::Network:
            return host + QLatin1Char(':') + QString::number(port);
        case PrinterConnection::Device:
            return device;
        case PrinterConnection::Cups:
            return QStringLiteral("CUPS 队列 ") + queue;
        case PrinterConnection::None:
            break;
    }
    return QStringLiteral("未设置");
}

// A file without the group gives the defaults, with the connection None.
PrinterSettings PrinterSettings::read(const QString& iniPath) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("printer"));
    PrinterSettings s;
    const QString c = ini.value(QStringLiteral("Connection")).toString().trimmed().toLower();
    // The text was trimmed and lowercased above, so " Network " still matches, while a misspelt
    // name falls through to None.
    s.connection = c == kNetwork  ? PrinterConnection::Network
                   : c == kDevice ? PrinterConnection::Device
                   : c == kCups   ? PrinterConnection::Cups
                                  : PrinterConnection::None;
    s.host = ini.value(QStringLiteral("Host")).toString().trimmed();
    bool ok = false;
    const int port = ini.value(QStringLiteral("Port")).toInt(&ok);
    // Port 0, 70000 or text that is no number leaves the default 9100 in place.
    if (ok && port > 0 && port < 65536) s.port = port;
    s.device = ini.value(QStringLiteral("Device")).toString().trimmed();
    s.queue = ini.value(QStringLiteral("Queue")).toString().trimmed();
    // Only two widths come out: 80 or more gives 80, and anything less, including a missing entry
    // (read as 0), gives 58.
    s.paperWidthMm = ini.value(QStringLiteral("PaperWidth")).toInt() >= 80 ? 80 : 58;
    const QString page = ini.value(QStringLiteral("CodePage")).toString().trimmed();
    if (!page.isEmpty()) s.codePage = page.toUpper();
    s.openDrawer = ini.value(QStringLiteral("OpenDrawer"), true).toBool();
    s.cut = ini.value(QStringLiteral("Cut"), true).toBool();
    const int copies = ini.value(QStringLiteral("Copies")).toInt(&ok);
    // Numbers are pulled into 1 to 9, so 0 gives 1 and 12 gives 9; a missing or unreadable entry
    // keeps the default.
    if (ok) s.copies = std::clamp(copies, 1, 9);
    s.qrCode = ini.value(QStringLiteral("QrCode"), false).toBool();
    s.statusQuery = ini.value(QStringLiteral("StatusQuery"), true).toBool();
    const int timeout = ini.value(QStringLiteral("TimeoutMs")).toInt(&ok);
    // Here 50 becomes 200 and 60000 becomes 30000 milliseconds.
    if (ok) s.timeoutMs = std::clamp(timeout, 200, 30000);
    // A connection without its own target counts as none, so enabled() is false and callers need
    // not check for an empty host, device or queue. The other fields keep what was read.
    if ((s.connection == PrinterConnection::Network && s.host.isEmpty()) ||
        (s.connection == PrinterConnection::Device && s.device.isEmpty()) ||
        (s.connection == PrinterConnection::Cups && s.queue.isEmpty()))
        s.connection = PrinterConnection::None;
    return s;
}

void PrinterSettings::write(const QString& iniPath) const {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("printer"));
    ini.setValue(QStringLiteral("Connection"), connectionName(connection));
    ini.setValue(QStringLiteral("Host"), host);
    ini.setValue(QStringLiteral("Port"), port);
    ini.setValue(QStringLiteral("Device"), device);
    ini.setValue(QStringLiteral("Queue"), queue);
    ini.setValue(QStringLiteral("PaperWidth"), paperWidthMm);
    ini.setValue(QStringLiteral("CodePage"), codePage);
    ini.setValue(QStringLiteral("OpenDrawer"), openDrawer);
    ini.setValue(QStringLiteral("Cut"), cut);
    ini.setValue(QStringLiteral("Copies"), copies);
    ini.setValue(QStringLiteral("QrCode"), qrCode);
    ini.setValue(QStringLiteral("TimeoutMs"), timeoutMs);
    ini.setValue(QStringLiteral("StatusQuery"), statusQuery);
    ini.endGroup();
    ini.sync();
}

}  // namespace lanxi
