#pragma once

#include "app/Clock.h"
#include "db/Connection.h"

#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <memory>
#include <optional>

namespace lanxi::web {

class HttpLayer;
class WebSite;

// The settings file's [web] section:
//   Enabled=1 serves the owner's page (off when missing); Address (required) and Port
//   (default 8088) are where; Certificate and Key are the PEM files of its TLS pair (relative
//   to the program's folder), needed on any address but 127.0.0.1.
struct WebSettings {
    bool enabled = false;
    QString address;
    int port = 8088;
    QString certificate;
    QString key;
    static WebSettings read(const QString& iniPath, const QString& programDir);
};

// Where and how to listen, or why not: an address that is not an IP address, a port out of
// range, plain HTTP asked for on an address other than 127.0.0.1, a TLS pair that does not
// load.
struct ListenPlan {
    QHostAddress address;
    quint16 port = 0;
    std::optional<QSslConfiguration> tls;
    QString error;  // empty when the plan holds
};
ListenPlan planListening(const WebSettings& settings);

// The server of the owner's page with its own connection to the database, made, used and
// ended on one thread (the desk runs it on a thread of its own, so the counter's window
// never waits for a request).
class WebServer : public QObject {
    Q_OBJECT
public:
    WebServer(ConnectionSettings database, ListenPlan plan, QString station, const Clock& clock,
              QObject* parent = nullptr);
    ~WebServer() override;

    // Opens the connection and listens; false with errorString() (the port taken, the
    // database away).
    bool start();
    void stop();
    quint16 port() const;
    QString errorString() const { return m_error; }

signals:
    void failed(const QString& message);

private:
    ConnectionSettings m_database;
    ListenPlan m_plan;
    QString m_station;
    const Clock& m_clock;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<WebSite> m_site;
    HttpLayer* m_layer = nullptr;
    QString m_error;
};

// The desk's message when the page is not served.
QString notServedMessage(const QString& why);

}  // namespace lanxi::web
