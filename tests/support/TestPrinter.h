#pragma once

// Receipt printers for the tests, on 127.0.0.1:
//   TestPrinter        listens and records what every connection sends (one job a connection),
//                      answering the paper sensor request when told to
//   refusingPort()     a port nobody listens on: the connection is refused
//   StallingPrinter    a listener whose queue is full: a connection never completes
// The recording printer answers on the test's thread: wait with PrintQueue::waitForIdle or
// QTRY_ before reading jobs().

#include "receipts/PrinterSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lanxi::test {

class TestPrinter : public QObject {
public:
    TestPrinter() {
        m_server.listen(QHostAddress::LocalHost, 0);
        m_port = m_server.serverPort();
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                const qsizetype job = m_jobs.size();
                m_jobs << QByteArray();
                m_open << s;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, job] {
                    const QByteArray got = s->readAll();
                    if (m_status && got.contains(QByteArray("\x10\x04\x04", 3)))
                        s->write(QByteArray(1, m_status));
                    m_jobs[job] += got;
                });
                QObject::connect(s, &QTcpSocket::disconnected, this, [this, s, job] {
                    m_jobs[job] += s->readAll();
                    m_open.removeOne(s);
                    ++m_closed;
                    s->deleteLater();
                });
            }
        });
    }
    quint16 port() const { return m_port; }
    PrinterSettings settings(int paperMm = 58) const {
        PrinterSettings p;
        p.connection = PrinterConnection::Network;
        p.host = QStringLiteral("127.0.0.1");
        p.port = port();
        p.paperWidthMm = paperMm;
        p.timeoutMs = 2000;
        return p;
    }
    // Stops listening (the printer switched off) and listens again on the same port.
    // The jobs whose connection has closed (complete), in order.
    QList<QByteArray> jobs() const { return m_jobs.mid(0, m_closed); }
    int finishedJobs() const { return m_closed; }
    // Runs events until n jobs have been received whole, at most ms.
    bool waitForJobs(int n, int ms = 5000) {
        QDeadlineTimer deadline(ms);
        while (m_closed < n && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        return m_closed >= n;
    }
    void stop() { m_server.close(); }
    // The answer to the paper sensor request: 0x12 paper in, 0x72 out; 0 (default) none.
    void answerStatus(char status) { m_status = status; }
    bool listenAgain() { return m_server.listen(QHostAddress::LocalHost, m_port); }

private:
    QTcpServer m_server;
    QList<QByteArray> m_jobs;
    QList<QTcpSocket*> m_open;
    int m_closed = 0;
    quint16 m_port = 0;
    char m_status = 0;
};

inline quint16 refusingPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
}

class StallingPrinter {
public:
    StallingPrinter() {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_fd, 0);
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        // Fill the accept queue: later connections wait for ever.
        for (int i = 0; i < 3; ++i) {
            const int c = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(c, F_SETFL, O_NONBLOCK);
            ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            m_fillers[i] = c;
        }
    }
    ~StallingPrinter() {
        for (int c : m_fillers) ::close(c);
        ::close(m_fd);
    }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    int m_fillers[3] = {-1, -1, -1};
    quint16 m_port = 0;
};

}  // namespace lanxi::test
