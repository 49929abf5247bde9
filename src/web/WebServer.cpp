/*
 * Turns the settings file's web section into a running server in three steps: read() collects the
 * values, planListening() checks them and loads the TLS pair, and start() opens the database
 * connection, builds the site on it and listens. Problems travel as text: a plan with an error
 * makes start() give up before it touches the database, and a failure in start() is kept in
 * m_error and sent through failed(). stop() takes down what start() built, in reverse order.
 */
#include "web/WebServer.h"

#include "db/DbError.h"
#include "web/HttpLayer.h"
#include "web/WebSite.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSslCertificate>
#include <QSslKey>

namespace lanxi::web {

WebSettings WebSettings::read(const QString& iniPath, const QString& programDir) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("web"));
    WebSettings s;
    // Only the text 1 turns the page on; true or yes leaves it off.
    s.enabled = ini.value(QStringLiteral("Enabled")).toString().trimmed() == QLatin1String("1");
    s.address = ini.value(QStringLiteral("Address")).toString().trimmed();
    const QString port = ini.value(QStringLiteral("Port")).toString().trimmed();
    bool ok = true;
    // A missing port leaves ok true. Text that is no number, such as 80a, becomes -1, which
    // planListening refuses; the 0 that toInt gives would mean any free port.
    s.port = port.isEmpty() ? 8088 : port.toInt(&ok);
    if (!ok) s.port = -1;
    const QDir dir(programDir);
    const auto file = [&](const char* key) {
        const QString v = ini.value(QString::fromLatin1(key)).toString().trimmed();
        // An empty value stays empty, since planListening tells by that whether a TLS pair was
        // asked for; made absolute, it would name the program's folder.
        return v.isEmpty() ? v : QDir::cleanPath(dir.absoluteFilePath(v));
    };
    s.certificate = file("Certificate");
    s.key = file("Key");
    return s;
}

ListenPlan planListening(const WebSettings& s) {
    ListenPlan plan;
    if (s.address.isEmpty()) {
        plan.error = QStringLiteral("设置文件[web]中没有Address。");
        return plan;
    }
    // setAddress takes literal IP addresses and looks up no names, so localhost is refused.
    if (!plan.address.setAddress(s.address)) {
        plan.error = QStringLiteral("设置文件[web]中的Address不是IP地址：") + s.address;
        return plan;
    }
    if (s.port < 0 || s.port > 65535) {  // 0: any free port
        plan.error = QStringLiteral("设置文件[web]中的Port不对。");
        return plan;
    }
    plan.port = quint16(s.port);
    const bool loopback = plan.address == QHostAddress(QHostAddress::LocalHost);
    // Plain HTTP needs both names empty. With only one given, opening the other fails below and
    // the plan carries an error.
    if (s.certificate.isEmpty() && s.key.isEmpty()) {
        if (!loopback)
            plan.error = QStringLiteral(
                "除127.0.0.1外只能加密访问，请在设置文件[web]中设置"
                "Certificate和Key。");
        return plan;
    }
    QFile certFile(s.certificate), keyFile(s.key);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        plan.error = QStringLiteral("读不到证书或密钥文件。");
        return plan;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
    const QByteArray keyBytes = keyFile.readAll();
    QSslKey key(keyBytes, QSsl::Rsa, QSsl::Pem);
    // The key may be of either kind, so the same bytes are tried as RSA first, then as EC.
    if (key.isNull()) key = QSslKey(keyBytes, QSsl::Ec, QSsl::Pem);
    if (chain.isEmpty() || key.isNull()) {
        plan.error = QStringLiteral("证书或密钥文件不对。");
        return plan;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    plan.tls = tls;
    return plan;
}

QString notServedMessage(const QString& why) {
    return QStringLiteral("远程查看未启动，本机不提供远程查看：") + why;
}

WebServer::WebServer(ConnectionSettings database, ListenPlan plan, QString station,
                     const Clock& clock, QObject* parent)
    : QObject(parent),
      m_database(std::move(database)),
      m_plan(std::move(plan)),
      m_station(std::move(station)),
      m_clock(clock) {}

WebServer::~WebServer() {
    stop();
}

bool WebServer::start() {
    if (!m_plan.error.isEmpty()) {
        m_error = m_plan.error;
        emit failed(notServedMessage(m_error));
        return false;
    }
    try {
        m_connection = std::make_unique<Connection>(m_database);
        m_connection->open();
    } catch (const DbError& e) {
        m_error = e.message();
        m_connection.reset();
        emit failed(notServedMessage(m_error));
        return false;
    }
    m_site = std::make_unique<WebSite>(*m_connection, m_clock, m_station, m_plan.tls.has_value());
    m_layer = new HttpLayer([this](const Request& r) { return m_site->handle(r); }, this);
    if (!m_layer->listen(m_plan.address, m_plan.port, m_plan.tls)) {
        // Built before stop(), which deletes the layer whose errorString() is read here.
        m_error = QStringLiteral("端口%1已被占用或不能使用（%2）。")
                      .arg(m_plan.port)
                      .arg(m_layer->errorString());
        stop();
        emit failed(notServedMessage(m_error));
        return false;
    }
    return true;
}

void WebServer::stop() {
    // The layer goes first because its handler calls m_site, and the site goes before the
    // connection it refers to.
    delete m_layer;
    m_layer = nullptr;
    m_site.reset();
    if (m_connection) m_connection->close();
    m_connection.reset();
}

quint16 WebServer::port() const {
    return m_layer ? m_layer->port() : 0;
}

}  // namespace lanxi::web
