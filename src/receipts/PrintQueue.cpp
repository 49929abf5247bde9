/*
 * Hands each print job to a worker object living on a second thread, whose event loop runs the
 * jobs in the order they were posted. The result is posted back to the queue's own thread, where
 * the pending count drops and finished is emitted.
 */
#include "receipts/PrintQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>

namespace lanxi {

PrintQueue::PrintQueue(QObject* parent) : QObject(parent) {
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("receipt printer"));
    m_thread.start();
}

PrintQueue::~PrintQueue() {
    // Blocks until a send in progress has returned, so the thread has stopped before its members
    // go.
    m_thread.quit();
    m_thread.wait();
}

void PrintQueue::send(const PrinterSettings& printer, const QByteArray& bytes,
                      const QString& what) {
    ++m_pending;
    QPointer<PrintQueue> self(this);
    QMetaObject::invokeMethod(
        m_worker,
        [self, printer, bytes, what] {
            const SendResult result = sendToPrinter(printer, bytes);
            if (!self) return;
            QMetaObject::invokeMethod(
                self.data(),
                [self, what, result] {
                    if (!self) return;
                    --self->m_pending;
                    emit self->finished(what, result);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

bool PrintQueue::waitForIdle(int ms) {
    QDeadlineTimer deadline(ms);
    while (m_pending > 0 && !deadline.hasExpired()) {
        // The count drops in a posted event, so sleeping alone would never see it reach zero.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return m_pending == 0;
}

}  // namespace lanxi
