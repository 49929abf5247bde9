/*
 * Connects the windows to the print queue. Each request is turned into bytes here and queued
 * together with the settings to use and a caption, and the queue's finished signal brings that
 * caption back with the outcome.
 */
#include "receipts/ReceiptDesk.h"

#include "app/Prompter.h"

namespace lanxi {

QString receiptText::notPrinted(const QString& caption, const QString& why) {
    return QStringLiteral("%1没有打印出来：%2\n打印机恢复后可以用“重打小票”补打。")
        .arg(caption, why);
}

ReceiptDesk::ReceiptDesk(PrinterSettings settings, Prompter& prompter, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_prompter(prompter) {
    // The warning comes before printed() is emitted, so listeners hear of a failure after the
    // cashier does.
    connect(&m_queue, &PrintQueue::finished, this,
            [this](const QString& caption, const SendResult& result) {
                if (!result.ok)
                    m_prompter.warning(receiptText::notPrinted(caption, result.message));
                emit printed(caption, result.ok);
            });
}

void ReceiptDesk::print(const Receipt& receipt, bool cashMoved) {
    m_queue.send(m_settings, receiptBytes(receipt, m_settings, cashMoved && m_settings.openDrawer),
                 receipt.caption);
}

bool ReceiptDesk::openDrawer() {
    if (!enabled()) {
        m_prompter.error(receiptText::drawerNoPrinter);
        return false;
    }
    // The drawer opens whatever the paper: no status request first.
    PrinterSettings s = m_settings;
    s.statusQuery = false;
    m_queue.send(s, drawerBytes(), QStringLiteral("开钱箱"));
    return true;
}

void ReceiptDesk::printTestPage(const PrinterSettings& with, const QString& venue,
                                const QDateTime& at) {
    // The same settings drive the layout and the sending, and m_settings stays untouched; false
    // keeps the drawer shut.
    m_queue.send(with, receiptBytes(testPage(with, venue, at), with, false),
                 QStringLiteral("测试页"));
}

}  // namespace lanxi
