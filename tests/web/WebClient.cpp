/*
 * Sends HTTP requests to a server under test and waits for each answer, so that tests can be
 * written as plain sequential code. get, post and login all go through send, which runs a local
 * event loop until the reply is finished. rawStatus bypasses the HTTP client and writes bytes to a
 * socket as they are, for requests that a proper client would not produce.
 */
#include "WebClient.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace lanxi::test {

QJsonObject WebClient::Answer::json() const {
    // A body that is not a JSON object gives an empty object, not an error.
    return QJsonDocument::fromJson(body).object();
}

WebClient::Answer WebClient::send(const QByteArray& method, const QString& path,
                                  const QByteArray& body) {
    QNetworkRequest request(m_base.resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_net.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds. No status has arrived by then, so the answer carries status
    // 0.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return a;
}

WebClient::Answer WebClient::get(const QString& path) {
    return send("GET", path);
}

WebClient::Answer WebClient::post(const QString& path, const QByteArray& form) {
    return send("POST", path, form);
}

WebClient::Answer WebClient::login(const QString& user, const QString& password) {
    // The token has to be fetched first, because the login form sends it back.
    const QString token =
        get(QStringLiteral("/api/form")).json().value(QStringLiteral("token")).toString();
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("user"), user);
    form.addQueryItem(QStringLiteral("password"), password);
    form.addQueryItem(QStringLiteral("token"), token);
    return post(QStringLiteral("/api/login"), form.query(QUrl::FullyEncoded).toUtf8());
}

// Returns -1 if no connection is made and 0 if no status can be read. "HTTP/1.1 400 Bad Request"
// is split at the blanks and gives 400.
int rawStatus(quint16 port, const QByteArray& bytes) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(5000)) return -1;
    socket.write(bytes);
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        // The status line is enough, so the wait ends at the first line break.
        if (answer.contains("\r\n")) loop.quit();
    });
    // A server may close the connection without answering, and that must end the wait too.
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!answer.contains("\r\n")) loop.exec();
    const QList<QByteArray> line = answer.left(answer.indexOf("\r\n")).split(' ');
    return line.size() >= 2 ? line[1].toInt() : 0;
}

}  // namespace lanxi::test
