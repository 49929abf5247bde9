#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace lanxi::web {

// The largest request taken, head and body together; anything longer is answered 413 and
// never read further.
inline constexpr qsizetype requestLimit = qsizetype(64) * 1024;

struct Request {
    QByteArray method;                      // "GET", "POST", ...
    QString path;                           // decoded, without the query
    QByteArray query;                       // as sent, without "?"
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QString peer;  // the client's address
    QByteArray header(const QByteArray& name) const { return headers.value(name); }
    // A cookie sent with the request; empty when absent.
    QByteArray cookie(const QByteArray& name) const;
    // The fields of an application/x-www-form-urlencoded body.
    QHash<QString, QString> formFields() const;
};

struct Response {
    static Response of(int status, QByteArray contentType, QByteArray body) {
        Response r;
        r.status = status;
        r.contentType = std::move(contentType);
        r.body = std::move(body);
        return r;
    }
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray serialized() const;
};

// Reads one request from the bytes of a connection as they come.
class RequestReader {
public:
    enum class State { Incomplete, Complete, TooLarge, Malformed };
    State feed(const QByteArray& bytes);
    const Request& request() const { return m_request; }

private:
    State parseHead(qsizetype headEnd);
    QByteArray m_buffer;
    qsizetype m_bodyLength = -1;  // known once the head is read
    qsizetype m_headLength = 0;
    Request m_request;
};

// A small HTTP/1.1 server: one request per connection, answered by the handler, then closed.
// With a TLS configuration every connection is encrypted first. A connection silent for
// idleMs is dropped; at most maxConnections are served at once.
class HttpLayer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<Response(const Request&)>;
    HttpLayer(Handler handler, QObject* parent = nullptr);
    ~HttpLayer() override;

    // False with errorString() when the address cannot be taken (in use, not this
    // computer's, a TLS pair that does not load).
    bool listen(const QHostAddress& address, quint16 port,
                const std::optional<QSslConfiguration>& tls);
    quint16 port() const;
    QString errorString() const { return m_error; }
    void close();

    int idleMs = 10000;
    int maxConnections = 64;

private:
    void take(QTcpSocket* socket);
    Handler m_handler;
    QTcpServer* m_server = nullptr;
    QString m_error;
    int m_open = 0;
};

// The status line's reason for the codes the server answers with.
QByteArray reasonPhrase(int status);

}  // namespace lanxi::web
