#pragma once

// The counter's receipt printer as the windows use it: a receipt is laid out for the paper,
// queued and sent off the window's thread; when it could not be printed the cashier is told
// afterwards (the settlement it belongs to is already committed and stays so).
//
//     if (desk && desk->enabled()) desk->print(receipt, cashMoved);
//     else showPreview(form, this);   // no receipt printer: the preview as before

#include "receipts/PrintQueue.h"
#include "receipts/Receipt.h"

#include <QObject>

namespace lanxi {
class Prompter;

class ReceiptDesk : public QObject {
    Q_OBJECT
public:
    ReceiptDesk(PrinterSettings settings, Prompter& prompter, QObject* parent = nullptr);

    bool enabled() const { return m_settings.enabled(); }
    const PrinterSettings& settings() const { return m_settings; }
    void setSettings(const PrinterSettings& s) { m_settings = s; }

    // The receipt, with the drawer pulse when cash changed hands and the settings open it.
    void print(const Receipt& receipt, bool cashMoved);
    // The drawer alone; false (and the cashier told) when no printer is set.
    bool openDrawer();
    // The test page, printed with the given settings (those being edited, not yet saved).
    void printTestPage(const PrinterSettings& with, const QString& venue, const QDateTime& at);

    PrintQueue& queue() { return m_queue; }

signals:
    // A job has ended; ok false after the cashier was told why.
    void printed(const QString& caption, bool ok);

private:
    PrinterSettings m_settings;
    Prompter& m_prompter;
    PrintQueue m_queue;
};

namespace receiptText {
// The cashier's message when a receipt did not print.
QString notPrinted(const QString& caption, const QString& why);
inline const QString drawerNoPrinter =
    QStringLiteral("没有设置小票打印机，不能开钱箱。请在系统设置的“小票打印机”中设置。");
inline const QString noPrinter =
    QStringLiteral("没有设置小票打印机，不能重打小票。请在系统设置的“小票打印机”中设置。");
inline const QString chooseBill = QStringLiteral("请先选择要重打小票的帐单！");
}  // namespace receiptText

}  // namespace lanxi
