#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>

class QSqlDriver;
class QTimer;

namespace lanxi {

class Connection;

// What other stations committed, as this station hears of it: on PostgreSQL the server's
// notifications on the channel "lanxi_board" (their payload names the places changed), on
// SQLite a poll of the file's data version about every 300 ms. A PostgreSQL database whose
// owner never installed the notifying triggers is polled too, by a checksum of the board's
// rows. Changes heard while this station is busy (a transaction of its own, a modal window
// open) wait until it is not.
//
// A PostgreSQL station that only listens asks the server every probeMs whether it still
// answers: a lost connection is opened again by the feed itself (tried again every probeMs
// while the server is away), listens again, and the boards are read in full once, for what
// was committed meanwhile.
class ChangeFeed : public QObject {
    Q_OBJECT
public:
    static constexpr int pollMs = 300;
    static constexpr int probeMs = 500;
    static inline const QString channel = QStringLiteral("lanxi_board");

    explicit ChangeFeed(Connection& db, QObject* parent = nullptr);
    ~ChangeFeed() override;

    // Starts listening (PostgreSQL) or polling (SQLite). Returns false when the driver can
    // not listen; the station then works as before.
    bool start();
    void stop();

    // While this says true, heard changes wait (checked again every pollMs).
    void setBusy(std::function<bool()> busy) { m_busy = std::move(busy); }

    // One read of the data version (SQLite) or of the board's checksum (PostgreSQL without
    // the triggers); true when another connection committed since the last read. The first
    // read only records it.
    bool poll();
    // Whether this station polls rather than listens (known after start()).
    bool polls() const { return m_polling; }
    // One notification's payload, as the server delivered it.
    void hear(const QString& payload);
    // Applies what was heard, unless busy; returns whether anything was applied.
    bool flush();

signals:
    // A tag's or room's row changed (its nature, its number).
    void placeChanged(const QString& nature, const QString& number);
    // An open bill or its items changed (the tag it was opened on, "" when unknown).
    void billChanged(const QString& tag);
    void techniciansChanged();
    // The payload could not say what changed: read the boards again.
    void reloadNeeded();
    // The connection was lost (the server restarted, the network broke) / is open again.
    void connectionLost();
    void connectionBack();

private:
    void tick();
    // Whether the connection answers; a lost one is opened again here.
    bool stillConnected();
    bool busy() const;
    bool subscribe();

    Connection& m_db;
    QTimer* m_timer = nullptr;
    std::function<bool()> m_busy;
    bool triggersInstalled();

    QVariant m_version;  // null before the first read
    bool m_listening = false;
    bool m_polling = false;
    bool m_lost = false;
    qint64 m_lastProbe = 0;         // ms since the epoch
    QPointer<QSqlDriver> m_driver;  // the driver listened on (a reconnect brings a new one)
    // Heard, not yet applied.
    bool m_reload = false;
    bool m_technicians = false;
    QList<QPair<QString, QString>> m_places;
    QSet<QString> m_bills;
};

}  // namespace lanxi
