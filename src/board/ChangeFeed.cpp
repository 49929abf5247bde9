/*
 * Turns what other stations commit into signals for the boards. A notification goes through hear()
 * into pending fields and is applied at once by flush(), while a poll can only ask for a full
 * reload. The timer's tick() looks after the connection, renews a missing subscription, polls
 * where needed and flushes again, so changes held back by busy() go out on a later tick.
 */
#include "board/ChangeFeed.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QTimer>

namespace lanxi {

ChangeFeed::ChangeFeed(Connection& db, QObject* parent) : QObject(parent), m_db(db) {
    m_timer = new QTimer(this);
    m_timer->setInterval(pollMs);
    connect(m_timer, &QTimer::timeout, this, &ChangeFeed::tick);
}

ChangeFeed::~ChangeFeed() {
    stop();
}

// On PostgreSQL a failed subscription returns false before the timer starts. The poll made here
// records the starting version, so the first tick already has something to compare with.
bool ChangeFeed::start() {
    if (m_timer->isActive()) return true;
    if (m_db.engine() == Engine::PostgreSQL) {
        if (!subscribe()) return false;
        m_listening = true;
        m_polling = !triggersInstalled();
    } else {
        m_polling = true;
    }
    if (m_polling) poll();
    m_timer->start();
    return true;
}

// With fewer than six such triggers the station polls as well as listens.
bool ChangeFeed::triggersInstalled() {
    return Query::scalar(m_db, QStringLiteral("SELECT count(*) FROM pg_trigger WHERE "
                                              "tgname = 'lanxi_feed' AND NOT tgisinternal"))
               .toInt() >= 6;
}

bool ChangeFeed::subscribe() {
    QSqlDriver* driver = m_db.database().driver();
    if (!driver || !driver->hasFeature(QSqlDriver::EventNotifications) ||
        !driver->subscribeToNotification(channel))
        return false;
    // Subscribing again on the same driver would otherwise leave two connections, and one
    // notification would be handled twice.
    if (m_driver) disconnect(m_driver, nullptr, this, nullptr);
    m_driver = driver;
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource source,
                   const QVariant& payload) {
                // This station's own actions already updated its boards in place.
                if (name != channel || source == QSqlDriver::SelfSource) return;
                hear(payload.toString());
                flush();
            });
    return true;
}

void ChangeFeed::stop() {
    m_timer->stop();
    if (!m_listening) return;
    m_listening = false;
    if (m_driver) {
        disconnect(m_driver, nullptr, this, nullptr);
        // A reconnect may have replaced the driver, and then there is no subscription of this feed
        // left to cancel on the current one.
        if (m_db.isOpen() && m_db.database().driver() == m_driver)
            m_driver->unsubscribeFromNotification(channel);
    }
}

namespace {

// PostgreSQL without the triggers: the rows every board shows, as one checksum (the open
// bills and their items only; settled ones have left these tables).
QString checksumStatement() {
    // Sorting the rows keeps the checksum independent of the order the server reads them in.
    // Without coalesce, one empty table would make the whole concatenation, and so the checksum,
    // NULL.
    QStringList parts;
    for (const char* rows :
         {"[手牌房间] t", "[顾客开单] t WHERE [结帐标志]=0", "[顾客消费] t", "[技师] t"})
        parts << QStringLiteral(
                     "coalesce((SELECT string_agg(t::text, chr(10) ORDER BY t::text) "
                     "FROM %1), '')")
                     .arg(QString::fromUtf8(rows));
    return QStringLiteral("SELECT md5(") + parts.join(QStringLiteral(" || chr(11) || ")) +
           QLatin1Char(')');
}

}  // namespace

bool ChangeFeed::poll() {
    static const QString checksum = checksumStatement();
    const QVariant v = Query::scalar(
        m_db, m_db.engine() == Engine::SQLite ? QStringLiteral("PRAGMA data_version") : checksum);
    // Reads of 7, 7 and 8 give false, false and true: the first finds m_version null and is only
    // recorded.
    const bool changed = !m_version.isNull() && v != m_version;
    m_version = v;
    return changed;
}

void ChangeFeed::hear(const QString& payload) {
    // Fields are separated by tabs: "place", nature and number make three, "bill" and tag make
    // two. A "place" with a field missing falls through to the full reload.
    const QStringList parts = payload.split(QLatin1Char('\t'));
    if (parts.size() == 3 && parts[0] == QLatin1String("place")) {
        const QPair<QString, QString> place{parts[1], parts[2]};
        if (!m_places.contains(place)) m_places.push_back(place);
    } else if (parts.size() == 2 && parts[0] == QLatin1String("bill")) {
        m_bills.insert(parts[1]);
    } else if (payload == QStringLiteral("技师")) {
        m_technicians = true;
    } else {
        m_reload = true;  // "reload", or a payload this program does not know
    }
}

bool ChangeFeed::busy() const {
    return m_db.transactionDepth() > 0 || (m_busy && m_busy());
}

bool ChangeFeed::flush() {
    if (busy()) return false;
    if (!m_reload && !m_technicians && m_places.isEmpty() && m_bills.isEmpty()) return false;
    const bool reload = m_reload;
    const bool technicians = m_technicians;
    // The pending changes are taken out before any signal is emitted, so whatever a slot causes to
    // be heard is kept for the next flush instead of altering the list being walked.
    const auto places = std::exchange(m_places, {});
    const auto bills = std::exchange(m_bills, {});
    m_reload = m_technicians = false;
    // A full reload covers the single places and bills, so their signals are dropped.
    if (reload) {
        emit reloadNeeded();
    } else {
        for (const auto& [nature, number] : places) emit placeChanged(nature, number);
        for (const QString& tag : bills) emit billChanged(tag);
    }
    if (technicians || reload) emit techniciansChanged();
    return true;
}

bool ChangeFeed::stillConnected() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // With ticks 300 ms apart, a probe at 0 is followed by none at 300 and one at 600. Once the
    // connection is lost the interval no longer applies and each call asks again.
    if (!m_lost && now - m_lastProbe < probeMs) return true;
    m_lastProbe = now;
    try {
        // A statement on a lost connection opens it again first (Connection::recoverIfLost).
        Query::scalar(m_db, QStringLiteral("SELECT 1"));
    } catch (const DbError&) {
        if (!m_lost) {
            m_lost = true;
            emit connectionLost();
        }
        return false;
    }
    if (m_lost) {
        m_lost = false;
        m_reload = true;
        emit connectionBack();
    }
    return true;
}

void ChangeFeed::tick() {
    // A listening station hears nothing from a lost connection: it asks the server.
    if (m_listening && !m_polling && m_db.transactionDepth() == 0 && !stillConnected()) return;
    // After a reconnect (a restore, a compaction, a lost connection) the new connection
    // listens again, and what was missed meanwhile is read in full.
    if (m_listening && m_db.isOpen()) {
        QSqlDriver* driver = m_db.database().driver();
        // The driver object can be the same and still have lost its subscription, so both are
        // checked.
        if ((driver != m_driver.data() || !driver->subscribedToNotifications().contains(channel)) &&
            subscribe())
            m_reload = true;
    }
    // A poll only says that something changed, so a change means a reload.
    if (m_polling && m_db.transactionDepth() == 0) {
        try {
            if (poll()) m_reload = true;
            // A poll that succeeds after a loss proves the connection is back.
            if (m_lost) {
                m_lost = false;
                m_reload = true;
                emit connectionBack();
            }
        } catch (const DbError&) {
            if (!m_lost) {
                m_lost = true;
                emit connectionLost();
            }
            return;
        }
    }
    flush();
}

}  // namespace lanxi
