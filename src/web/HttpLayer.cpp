/*
 * A small HTTP/1.x server on Qt's sockets, with one request and one response per connection.
 * listen opens a plain or TLS server, and take gives each new socket a RequestReader and an idle
 * timer. Arriving bytes go to the reader until it reports a complete or a refused request; the
 * handler's response or an error is then sent and the connection closed. m_open counts the sockets
 * taken and not yet disconnected.
 */
#include "web/HttpLayer.h"

#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace lanxi::web {

namespace {
const QByteArray jsonType = "application/json; charset=utf-8";
}

// The first cookie of that name wins, and names are compared with case. The value starts after the
// first "=", so "a=b=c" gives "b=c" for "a". A missing cookie and an empty one both come back
// empty.
QByteArray Request::cookie(const QByteArray& name) const {
    for (const QByteArray& part : header("cookie").split(';')) {
        const QByteArray p = part.trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq > 0 && p.left(eq) == name) return p.mid(eq + 1);
    }
    return {};
}

QHash<QString, QString> Request::formFields() const {
    QHash<QString, QString> out;
    QByteArray text = body;
    // Must come before the percent-decoding, so that an encoded plus survives: "a%2Bb+c" becomes
    // "a+b c". Splitting before decoding likewise keeps an encoded "&" or "=" inside its value. Of
    // repeated names the last one wins.
    text.replace('+', ' ');
    for (const QByteArray& pair : text.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq <= 0) continue;
        out.insert(QUrl::fromPercentEncoding(pair.left(eq)),
                   QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return out;
}

QByteArray reasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Content Too Large";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        // Clients go by the number, so a status not listed still makes a valid status line.
        default:
            return "Status";
    }
}

QByteArray Response::serialized() const {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    // Counts bytes, not characters, so the body must already be encoded.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out +=
        "Connection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
        "X-Frame-Options: DENY\r\nReferrer-Policy: no-referrer\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    return out + body;
}

// Takes the request in pieces of any size, collecting them in m_buffer. The limit covers head and
// body together. A negative m_bodyLength means that the head has not been parsed yet, so parseHead
// isn't repeated for a head it has accepted.
RequestReader::State RequestReader::feed(const QByteArray& bytes) {
    m_buffer += bytes;
    if (m_buffer.size() > requestLimit) return State::TooLarge;
    if (m_bodyLength < 0) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) return State::Incomplete;
        const State s = parseHead(end);
        // Here Incomplete means that the head is in order; the body is checked next.
        if (s != State::Incomplete) return s;
    }
    // With a head of 120 bytes and a stated length of 10, 125 bytes are still incomplete and 130
    // complete. Bytes beyond the stated length are left out of the body.
    if (m_buffer.size() - m_headLength < m_bodyLength) return State::Incomplete;
    m_request.body = m_buffer.mid(m_headLength, m_bodyLength);
    return State::Complete;
}

RequestReader::State RequestReader::parseHead(qsizetype headEnd) {
    // Splitting at the line feed leaves a carriage return at the end of each line, which trimmed()
    // removes.
    const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) return State::Malformed;
    m_request.method = first[0];
    const QByteArray& target = first[1];
    if (!target.startsWith('/')) return State::Malformed;
    const qsizetype q = target.indexOf('?');
    // Cut at the "?" before decoding, so an encoded "%3F" stays part of the path. The query is
    // kept undecoded.
    m_request.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    m_request.query = q < 0 ? QByteArray() : target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return State::Malformed;
        // Names are stored in lower case, so lookups such as header("cookie") must use lower case
        // too.
        m_request.headers.insert(line.left(colon).trimmed().toLower(),
                                 line.mid(colon + 1).trimmed());
    }
    // Only a body of a stated length is taken (no chunked uploads).
    if (m_request.headers.contains("transfer-encoding")) return State::Malformed;
    bool ok = true;
    const QByteArray length = m_request.header("content-length");
    // No stated length counts as no body; text that isn't a number clears ok.
    m_bodyLength = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || m_bodyLength < 0) return State::Malformed;
    // The 4 are the bytes of the blank line's "\r\n\r\n", so the body starts at this offset.
    m_headLength = headEnd + 4;
    if (m_headLength + m_bodyLength > requestLimit) return State::TooLarge;
    return State::Incomplete;
}

HttpLayer::HttpLayer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

HttpLayer::~HttpLayer() = default;

bool HttpLayer::listen(const QHostAddress& address, quint16 port,
                       const std::optional<QSslConfiguration>& tls) {
    // Listening again replaces the earlier server.
    close();
    if (tls) {
        auto* s = new QSslServer(this);
        s->setSslConfiguration(*tls);
        s->setHandshakeTimeout(idleMs);
        m_server = s;
    } else {
        m_server = new QTcpServer(this);
    }
    m_server->setMaxPendingConnections(maxConnections);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // take can run the handler straight away; m_server is tested on each turn because close()
        // sets it to null.
        while (m_server && m_server->hasPendingConnections())
            take(m_server->nextPendingConnection());
    });
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

// 0 while not listening. After listening on port 0 it tells which port the system picked.
quint16 HttpLayer::port() const {
    return m_server ? m_server->serverPort() : 0;
}

// Stops new connections; those already taken belong to this object and run on to their end.
void HttpLayer::close() {
    if (!m_server) return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

void HttpLayer::take(QTcpSocket* socket) {
    // Over the limit the socket is dropped without a response and never counted.
    if (m_open >= maxConnections) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++m_open;
    // The socket comes as a child of the server and would be deleted with it in close().
    socket->setParent(this);
    // Shared, because the lambda below is copied into the connection and the reader has to live as
    // long as that.
    auto reader = std::make_shared<RequestReader>();
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(idleMs);
    const QString peer = socket->peerAddress().toString();
    auto answer = [socket, idle](const Response& r) {
        idle->stop();
        // Bytes arriving after the answer must not reach the reader again, or a second response
        // could follow.
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        socket->write(r.serialized());
        // Closes after the written bytes have gone out, unlike abort(), which would discard them.
        socket->disconnectFromHost();
    };
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        --m_open;
        socket->deleteLater();
    });
    auto readMore = [this, socket, reader, peer, answer, idle] {
        const QByteArray bytes = socket->readAll();
        // The time limit is between arrivals, not for the whole request: each piece starts it
        // afresh.
        idle->start(idleMs);
        switch (reader->feed(bytes)) {
            case RequestReader::State::Incomplete:
                return;
            case RequestReader::State::TooLarge:
                answer(Response::of(413, jsonType, R"({"error":"请求过大"})"));
                return;
            case RequestReader::State::Malformed:
                answer(Response::of(400, jsonType, R"({"error":"请求有误"})"));
                return;
            case RequestReader::State::Complete: {
                Request request = reader->request();
                request.peer = peer;
                // The handler runs right here, so other sockets of this thread wait until it
                // returns.
                answer(m_handler(request));
                return;
            }
        }
    };
    connect(socket, &QTcpSocket::readyRead, this, readMore);
    // Bytes that arrived before the connect have already been signalled, so they are read now;
    // otherwise a request that came in whole would wait until the idle timer ended it.
    if (socket->bytesAvailable() > 0) readMore();
}

}  // namespace lanxi::web
