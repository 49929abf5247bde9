#include "board/TimeChargeWorker.h"

#include "board/Repricing.h"
#include "db/DbError.h"

#include <QTimer>

namespace lanxi {

namespace {
// How often the log of an SQLite file is flushed to the disk and copied into the file: the
// stations' own commits do not flush, so this is what a power cut can lose.
constexpr int kFlushMs = 1000;
}  // namespace

// The side that runs in the worker thread; its connection is opened, used and closed there.
class TimeChargeWorker::Job : public QObject {
public:
    explicit Job(ConnectionSettings settings) : m_settings(std::move(settings)) {}

    // In the worker thread.
    void run(const QDateTime& now, TimeChargeWorker* owner) {
        try {
            if (!m_db) m_db = std::make_unique<Connection>(m_settings);
            if (!m_db->isOpen()) {
                m_db->open();
                UseForRepricing(*m_db);
            }
            // Kept with its connection: its pace carries on from tick to tick.
            if (!m_repricing) m_repricing = std::make_unique<Repricing>(*m_db);
            const RefreshResult r = m_repricing->run(now);
            CheckpointAfterRepricing(*m_db);
            QMetaObject::invokeMethod(
                owner, [owner, r] { owner->finish(r, {}); }, Qt::QueuedConnection);
        } catch (const DbError& e) {
            const QString& message = e.message();
            // A connection that failed is opened afresh next time.
            m_repricing.reset();
            m_db.reset();
            QMetaObject::invokeMethod(
                owner, [owner, message] { owner->finish({}, message); }, Qt::QueuedConnection);
        }
    }
    void close() {
        m_closed = true;
        m_repricing.reset();
        m_db.reset();
    }

    // In the worker thread: flushes the log every second (SQLite).
    void startFlushing() {
        if (m_settings.engine != Engine::SQLite) return;
        auto* timer = new QTimer(this);
        timer->setInterval(kFlushMs);
        connect(timer, &QTimer::timeout, this, [this] { flush(); });
        timer->start();
    }

private:
    void flush() {
        if (m_closed) return;
        try {
            if (!m_db) m_db = std::make_unique<Connection>(m_settings);
            if (!m_db->isOpen()) {
                m_db->open();
                UseForRepricing(*m_db);
            }
            CheckpointAfterRepricing(*m_db);
        } catch (const DbError&) {
            m_repricing.reset();
            m_db.reset();  // tried again in a second; a repricing reports its own failure
        }
    }

    ConnectionSettings m_settings;
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<Repricing> m_repricing;  // on m_db
    bool m_closed = false;
};

TimeChargeWorker::TimeChargeWorker(ConnectionSettings settings, QObject* parent)
    : QObject(parent), m_job(new Job(std::move(settings))) {
    qRegisterMetaType<lanxi::RefreshResult>();
    m_thread.setObjectName(QStringLiteral("TimeCharges"));
    m_job->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_job, &QObject::deleteLater);
    m_thread.start();
    Job* job = m_job;
    QMetaObject::invokeMethod(
        job, [job] { job->startFlushing(); }, Qt::QueuedConnection);
}

TimeChargeWorker::~TimeChargeWorker() {
    Job* job = m_job;
    QMetaObject::invokeMethod(
        job, [job] { job->close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool TimeChargeWorker::request(const QDateTime& now) {
    if (m_busy) return false;
    m_busy = true;
    Job* job = m_job;
    QMetaObject::invokeMethod(
        job, [job, now, this] { job->run(now, this); }, Qt::QueuedConnection);
    return true;
}

void TimeChargeWorker::finish(const RefreshResult& result, const QString& message) {
    m_busy = false;
    if (message.isEmpty())
        emit repriced(result);
    else
        emit failed(message);
}

}  // namespace lanxi
