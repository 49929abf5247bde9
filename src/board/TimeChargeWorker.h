#pragma once

#include "board/TimeCharge.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QObject>
#include <QThread>
#include <memory>

namespace lanxi {

// The periodic repricing away from the window thread: a thread of its own with a connection
// of its own to the same database (a connection serves only the thread that opened it). A
// request is priced and written there; the result, or the driver's text of a failure, comes
// back as a signal delivered in the thread that owns this object. A request made while one is
// still running is dropped: the next tick prices everything anyway.
class TimeChargeWorker : public QObject {
    Q_OBJECT
public:
    explicit TimeChargeWorker(ConnectionSettings settings, QObject* parent = nullptr);
    ~TimeChargeWorker() override;

    // Starts a repricing at now; false when one is still running.
    bool request(const QDateTime& now);
    bool busy() const { return m_busy; }

signals:
    void repriced(const lanxi::RefreshResult& result);
    void failed(const QString& message);

private:
    class Job;
    void finish(const RefreshResult& result, const QString& message);
    QThread m_thread;
    Job* m_job = nullptr;  // lives in m_thread
    bool m_busy = false;
};

}  // namespace lanxi

Q_DECLARE_METATYPE(lanxi::RefreshResult)
