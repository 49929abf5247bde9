#pragma once

// Sending bytes to the receipt printer, bounded by the settings' timeout. Blocking: it runs on
// the print queue's thread (PrintQueue.h), never on the window's.

#include "receipts/PrinterSettings.h"

#include <QByteArray>
#include <QString>

namespace lanxi {

struct SendResult {
    bool ok = false;
    QString message;  // why it failed, for the cashier
};

SendResult sendToPrinter(const PrinterSettings& printer, const QByteArray& bytes);

namespace printerText {
QString unreachable(const QString& where, const QString& why);
QString timedOut(const QString& where);
QString paperOut(const QString& where);
QString notConfigured();
}  // namespace printerText

}  // namespace lanxi
