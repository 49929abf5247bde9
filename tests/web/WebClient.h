#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

namespace lanxi::test {

// A browser's side of the owner's page through Qt's network classes: its own cookies, each
// call waiting for its answer.
class WebClient {
public:
    explicit WebClient(quint16 port) : m_base(QStringLiteral("http://127.0.0.1:%1").arg(port)) {}
    struct Answer {
        int status = 0;
        QByteArray body;
        QJsonObject json() const;
    };
    Answer get(const QString& path);
    Answer post(const QString& path, const QByteArray& form);
    Answer send(const QByteArray& method, const QString& path, const QByteArray& body = {});
    // The form token, then the log-in.
    Answer login(const QString& user, const QString& password);

private:
    QUrl m_base;
    QNetworkAccessManager m_net;
};

// The raw bytes sent and the status line's code read back (0 when the server closed first).
int rawStatus(quint16 port, const QByteArray& bytes);

}  // namespace lanxi::test
