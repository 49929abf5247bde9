#include "board/ChangeFeed.h"

#include "db/Connection.h"
#include "db/Query.h"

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

bool ChangeFeed::start() {
    if (m_timer->isActive()) return true;
    if (m_db.engine() == Engine::PostgreSQL) {
        if (!subscribe()) return false;
        m_listening = true;
    } else {
        poll();
    }
    m_timer->start();
    return true;
}

bool ChangeFeed::subscribe() {
    QSqlDriver* driver = m_db.database().driver();
    if (!driver || !driver->hasFeature(QSqlDriver::EventNotifications) ||
        !driver->subscribeToNotification(channel))
        return false;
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
        if (m_db.isOpen() && m_db.database().driver() == m_driver)
            m_driver->unsubscribeFromNotification(channel);
    }
}

bool ChangeFeed::poll() {
    const qint64 v = Query::scalar(m_db, QStringLiteral("PRAGMA data_version")).toLongLong();
    const bool changed = m_version >= 0 && v != m_version;
    m_version = v;
    return changed;
}

void ChangeFeed::hear(const QString& payload) {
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
    const auto places = std::exchange(m_places, {});
    const auto bills = std::exchange(m_bills, {});
    m_reload = m_technicians = false;
    if (reload) {
        emit reloadNeeded();
    } else {
        for (const auto& [nature, number] : places) emit placeChanged(nature, number);
        for (const QString& tag : bills) emit billChanged(tag);
    }
    if (technicians || reload) emit techniciansChanged();
    return true;
}

void ChangeFeed::tick() {
    // After a reconnect (a restore, a compaction) the new connection listens again, and
    // what was missed meanwhile is read in full.
    if (m_listening && m_db.isOpen()) {
        QSqlDriver* driver = m_db.database().driver();
        if ((driver != m_driver.data() || !driver->subscribedToNotifications().contains(channel)) &&
            subscribe())
            m_reload = true;
    }
    // SQLite: only the data version says anything, so a change means a reload.
    if (!m_listening && m_db.transactionDepth() == 0 && poll()) m_reload = true;
    flush();
}

}  // namespace lanxi
