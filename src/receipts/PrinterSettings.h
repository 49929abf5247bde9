#pragma once

// The counter's receipt printer, [printer] in the settings file:
//   Connection = none | network | device | cups   (none: receipts go through the preview)
//   Host, Port (default 9100)                      a network printer
//   Device (e.g. /dev/usb/lp0)                     a printer seen as a device file
//   Queue                                          a CUPS queue, sent raw ("lp -o raw")
//   PaperWidth = 58 | 80                           32 or 48 characters a line
//   CodePage = GB18030                             with the printer's Chinese mode
//   OpenDrawer = true                              when cash changes hands
//   Cut = true, Copies = 1, QrCode = false         the receipt number as a QR code
//   TimeoutMs = 3000                               the longest a write may take
//   StatusQuery = true                             a network printer's paper asked first

#include "receipts/EscPos.h"

#include <QString>

namespace lanxi {

enum class PrinterConnection { None, Network, Device, Cups };

struct PrinterSettings {
    PrinterConnection connection = PrinterConnection::None;
    QString host;
    int port = 9100;
    QString device;
    QString queue;
    int paperWidthMm = 58;
    QString codePage = QStringLiteral("GB18030");
    bool openDrawer = true;
    bool cut = true;
    int copies = 1;
    bool qrCode = false;
    int timeoutMs = 3000;
    bool statusQuery = true;

    bool enabled() const { return connection != PrinterConnection::None; }
    escpos::Paper paper() const { return escpos::Paper::ofWidthMm(paperWidthMm); }
    // "192.168.1.50:9100", "/dev/usb/lp0", "CUPS 队列 counter", for the messages.
    QString where() const;

    static PrinterSettings read(const QString& iniPath);
    void write(const QString& iniPath) const;
    bool operator==(const PrinterSettings&) const = default;
};

}  // namespace lanxi
