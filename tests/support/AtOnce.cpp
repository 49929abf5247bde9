/*
 * Forces two database actions to overlap at a chosen statement, so that a lock conflict does not
 * hang on thread timing. Each action runs in its own thread, and an observer on the connection
 * parks the first one. The calling thread starts the second once the first has parked or failed
 * to, watches until it is done or held up, then releases the first and joins both. The threads
 * signal each other through flags under one mutex and condition variable, and each writes its
 * results to its own slot, read only after the joins.
 */
#include "AtOnce.h"

#include "app/BoardUpdates.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/kavoDM.h"
#include "db/Codes.h"
#include "db/Query.h"

#include <QSet>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lanxi::test {

namespace {

using namespace std::chrono_literals;
constexpr auto kPatience = 8s;

// What the main thread and the two stations share.
struct Meeting {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopped = false;   // the first station waits before its statement
    bool released = false;  // it may go on
    bool began[2] = {false, false};
    bool finished[2] = {false, false};

    template <typename Condition>
    bool waitFor(Condition condition, std::chrono::milliseconds within) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, within, condition);
    }
    void set(bool& flag) {
        {
            std::lock_guard lock(mutex);
            flag = true;
        }
        // The calling thread and the parked station can wait on this one condition variable at the
        // same time for different flags, so all of them must wake and test their own.
        changed.notify_all();
    }
};

// Counts the transactions of a station that a database error ended, and stops it before the
// chosen statement.
class Watch final : public StatementObserver {
public:
    Watch(Meeting& meeting, int station, const Connection& c, const StopBefore* stop)
        : m_meeting(meeting),
          m_station(station),
          m_connection(c),
          m_server(c.engine() == Engine::PostgreSQL),
          m_stop(stop) {}
    void sent(const QString& sql) override {
        if (sql == QLatin1String("ROLLBACK") && m_connection.keepsStatements()) ++failures;
        if (!m_stop || !sql.contains(m_stop->prefix)) return;
        // On a server the first time a text is sent is its prepare; the executions follow.
        if (m_server && !m_prepared.contains(sql)) {
            m_prepared.insert(sql);
            return;
        }
        // With occurrence 2 on a server, the first sending of a text is only recorded, the second
        // counts 1, and the third counts 2 and stops. The count keeps rising, so a later repeat of
        // the statement is not stopped again.
        if (++m_seen != m_stop->occurrence) return;
        m_meeting.set(m_meeting.stopped);
        // The result is ignored: after 8 seconds without a release the statement goes ahead, so
        // the thread can still end and be joined.
        m_meeting.waitFor([this] { return m_meeting.released; }, kPatience);
    }
    void transactionBegun() override { m_meeting.set(m_meeting.began[m_station]); }
    int failures = 0;

private:
    Meeting& m_meeting;
    int m_station;
    const Connection& m_connection;
    bool m_server;
    const StopBefore* m_stop;
    QSet<QString> m_prepared;
    int m_seen = 0;
};

void runStation(const TestDatabase& db, const Clock& clock, Meeting& meeting, int station,
                const StopBefore* stop, const StationAction& action, StationRun& out) {
    {
        Connection c(db.settings());
        c.open();
        TkavoDMForm dm(c);
        ScriptedPrompter prompter;
        Session session{code::superUser, QStringLiteral("岚汐足浴")};
        NoBoard board;
        const Context ctx{dm, prompter, clock, session, board};
        Watch watch(meeting, station, c, stop);
        c.setObserver(&watch);
        out.done = action(ctx);
        // Must come before the block ends, because watch is destroyed before c.
        c.setObserver(nullptr);
        out.messages = prompter.texts();
        out.failures = watch.failures;
    }
    // Set after the block, so the station's connection object is already destroyed when others see
    // it as finished.
    meeting.set(meeting.finished[station]);
}

// Whether a session of the database waits for a lock now.
bool someoneWaits(Connection& watcher) {
    return Query::scalar(watcher,
                         QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                        "datname=current_database() AND wait_event_type='Lock'"))
               .toInt() > 0;
}

}  // namespace

AtOnce::AtOnce(TestDatabase& db, Connection& watcher, const Clock& clock)
    : m_db(db), m_watcher(watcher), m_clock(clock) {}

std::pair<StationRun, StationRun> AtOnce::run(const StationAction& first, const StopBefore& stop,
                                              const StationAction& second) {
    Meeting meeting;
    StationRun runs[2];
    std::thread one(runStation, std::cref(m_db), std::cref(m_clock), std::ref(meeting), 0, &stop,
                    std::cref(first), std::ref(runs[0]));
    // The wait also ends when the action finishes without stopping, hence the second test. A
    // failure here does not return, because destroying a std::thread that is not joined terminates
    // the program.
    if (!meeting.waitFor([&] { return meeting.stopped || meeting.finished[0]; }, kPatience) ||
        !meeting.stopped)
        ADD_FAILURE() << "the first station never reached " << stop.prefix.toStdString();
    std::thread two(runStation, std::cref(m_db), std::cref(m_clock), std::ref(meeting), 1, nullptr,
                    std::cref(second), std::ref(runs[1]));
    const bool server = m_watcher.engine() == Engine::PostgreSQL;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        // On a server the 2 ms wait is also the pause between two lock queries.
        const bool ready = meeting.waitFor(
            [&] { return meeting.finished[1] || (!server && meeting.began[1]); }, 2ms);
        if (ready || (server && someoneWaits(m_watcher))) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the second station neither finished nor waited";
            break;
        }
    }
    meeting.set(meeting.released);
    one.join();
    two.join();
    return {runs[0], runs[1]};
}

}  // namespace lanxi::test
