#pragma once

// The receipts on their way to the printer: sent one after another on a thread of their own,
// so that a printer that is off or slow never holds up the window. Each job reports its end
// on the queue's own thread (the window's), through `finished`.

#include "receipts/PrinterTransport.h"

#include <QObject>
#include <QThread>

namespace lanxi {

class PrintQueue : public QObject {
    Q_OBJECT
public:
    explicit PrintQueue(QObject* parent = nullptr);
    ~PrintQueue() override;

    // Queues the bytes; returns at once.
    void send(const PrinterSettings& printer, const QByteArray& bytes, const QString& what);
    int pending() const { return m_pending; }
    // For tests and the end of the run: waits (running events) until every job has ended or
    // `ms` have passed; true when none is left.
    bool waitForIdle(int ms);

signals:
    void finished(const QString& what, const lanxi::SendResult& result);

private:
    QThread m_thread;
    QObject* m_worker = nullptr;
    int m_pending = 0;
};

}  // namespace lanxi
