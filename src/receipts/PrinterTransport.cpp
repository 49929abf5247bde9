#include "receipts/PrinterTransport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace lanxi {

QString printerText::unreachable(const QString& where, const QString& why) {
    return QStringLiteral("小票打印机（%1）无法连接：%2。请检查打印机是否开启、是否连好。")
        .arg(where, why);
}

QString printerText::timedOut(const QString& where) {
    return QStringLiteral("小票打印机（%1）没有响应，可能已关机、缺纸或卡纸。").arg(where);
}

QString printerText::paperOut(const QString& where) {
    return QStringLiteral("小票打印机（%1）缺纸，请装纸后重打小票。").arg(where);
}

QString printerText::notConfigured() {
    return QStringLiteral("没有设置小票打印机。");
}

namespace {

constexpr int statusWaitMs = 300;

SendResult network(const PrinterSettings& p, const QByteArray& bytes) {
    QTcpSocket socket;
    QDeadlineTimer deadline(p.timeoutMs);
    socket.connectToHost(p.host, quint16(p.port));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        if (socket.error() == QAbstractSocket::SocketTimeoutError)
            return {false, printerText::timedOut(p.where())};
        return {false, printerText::unreachable(p.where(), socket.errorString())};
    }
    // The paper sensor first (a real-time request the printer answers even when it cannot
    // print): out of paper, nothing is sent. A printer that does not answer is taken as ready.
    if (p.statusQuery) {
        socket.write(QByteArray("\x10\x04\x04", 3));
        const int wait = int(std::min<qint64>(statusWaitMs, deadline.remainingTime()));
        if (socket.waitForBytesWritten(wait) && socket.waitForReadyRead(wait)) {
            const QByteArray status = socket.read(1);
            if (!status.isEmpty() && (static_cast<unsigned char>(status[0]) & 0x60) == 0x60)
                return {false, printerText::paperOut(p.where())};
        }
        if (socket.state() != QAbstractSocket::ConnectedState)
            return {false, printerText::unreachable(p.where(), socket.errorString())};
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = socket.write(bytes.constData() + written, bytes.size() - written);
        if (n < 0) return {false, printerText::unreachable(p.where(), socket.errorString())};
        written += n;
    }
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                return {false, printerText::unreachable(p.where(), socket.errorString())};
            return {false, printerText::timedOut(p.where())};
        }
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(int(std::max<qint64>(0, deadline.remainingTime())));
    return {true, {}};
}

// A switched-off printer blocks a plain write for ever: the file is opened without blocking
// and every chunk waits for the printer at most until the deadline.
SendResult device(const PrinterSettings& p, const QByteArray& bytes) {
    const QByteArray path = p.device.toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {false, printerText::unreachable(p.where(), QString::fromLocal8Bit(strerror(errno)))};
    QDeadlineTimer deadline(p.timeoutMs);
    qint64 written = 0;
    SendResult result{true, {}};
    while (written < bytes.size()) {
        pollfd pfd{fd, POLLOUT, 0};
        const int ready = ::poll(&pfd, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready == 0) {
            result = {false, printerText::timedOut(p.where())};
            break;
        }
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (pfd.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            result = {false, printerText::unreachable(p.where(), QStringLiteral("设备错误"))};
            break;
        }
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            result = {false,
                      printerText::unreachable(p.where(), QString::fromLocal8Bit(strerror(errno)))};
            break;
        }
        written += n;
    }
    ::close(fd);
    return result;
}

// The CUPS client with an argument list: the queue's name is never read by a shell.
SendResult cups(const PrinterSettings& p, const QByteArray& bytes) {
    QProcess lp;
    lp.setProgram(QStringLiteral("lp"));
    lp.setArguments({QStringLiteral("-d"), p.queue, QStringLiteral("-o"), QStringLiteral("raw")});
    lp.start();
    if (!lp.waitForStarted(p.timeoutMs))
        return {false, printerText::unreachable(p.where(), QStringLiteral("无法启动 lp"))};
    lp.write(bytes);
    lp.closeWriteChannel();
    if (!lp.waitForFinished(p.timeoutMs)) {
        lp.kill();
        lp.waitForFinished(1000);
        return {false, printerText::timedOut(p.where())};
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return {false, printerText::unreachable(p.where(), why.isEmpty() ? QStringLiteral("lp 出错")
                                                                         : why)};
    }
    return {true, {}};
}

}  // namespace

SendResult sendToPrinter(const PrinterSettings& printer, const QByteArray& bytes) {
    switch (printer.connection) {
        case PrinterConnection::Network:
            return network(printer, bytes);
        case PrinterConnection::Device:
            return device(printer, bytes);
        case PrinterConnection::Cups:
            return cups(printer, bytes);
        case PrinterConnection::None:
            break;
    }
    return {false, printerText::notConfigured()};
}

}  // namespace lanxi
