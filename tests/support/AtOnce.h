#pragma once

#include "TestDb.h"

#include "app/Context.h"

#include <QStringList>
#include <functional>

namespace lanxi::test {

// What one station's action did.
struct StationRun {
    bool done = false;     // the action returned true
    QStringList messages;  // everything it told its operator, in order
    int failures = 0;      // transactions a database error ended (one run again included)
};

// An operator action at one station, on that station's own connection and context.
using StationAction = std::function<bool(const Context&)>;

// Where the first station stops: just before the `occurrence`-th execution of a statement
// whose text (bracket form) holds `prefix`.
struct StopBefore {
    QString prefix;
    int occurrence = 1;
};

// Two stations acting at the same moment, each on a connection of its own in a thread of its
// own. The first runs until it stops before the chosen statement, holding what it has taken;
// the second then runs until it has finished or waits for a lock (PostgreSQL), or until its
// transaction has begun and queues for the write lock (SQLite); then the first goes on. Two
// actions that take the same rows in opposite orders deadlock there: the server ends one of
// them (after its deadlock_timeout) with SQLSTATE 40P01.
class AtOnce {
public:
    AtOnce(TestDatabase& db, Connection& watcher, const Clock& clock);
    // Fails the test (and lets both finish) when the first never reaches the statement or
    // the second neither finishes nor waits within seconds.
    std::pair<StationRun, StationRun> run(const StationAction& first, const StopBefore& stop,
                                          const StationAction& second);

private:
    TestDatabase& m_db;
    Connection& m_watcher;
    const Clock& m_clock;
};

}  // namespace lanxi::test
