#include "receipts/PrinterTransport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <optional>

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

// Waits until `fd` is ready for `events` or the deadline passes: 1 ready, 0 timed out, -1 an
// error (errno set, or EIO for a hung-up or invalid device).
int waitFor(int fd, short events, const QDeadlineTimer& deadline, qint64 atMostMs = -1) {
    for (;;) {
        qint64 wait = std::max<qint64>(0, deadline.remainingTime());
        if (atMostMs >= 0) wait = std::min(wait, atMostMs);
        pollfd pfd{fd, events, 0};
        const int ready = ::poll(&pfd, 1, int(wait));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready;
        if (pfd.revents & events) return 1;
        errno = EIO;
        return -1;
    }
}

// The paper sensor of a printer on a device file (a USB printer answers on its way back):
// out of paper only when it says so; a printer that does not answer is taken as ready.
bool devicePaperOut(int fd, const QDeadlineTimer& deadline) {
    const char query[] = {'\x10', '\x04', '\x04'};
    if (waitFor(fd, POLLOUT, deadline) != 1 || ::write(fd, query, sizeof query) != sizeof query)
        return false;
    unsigned char status = 0;
    if (waitFor(fd, POLLIN, deadline, statusWaitMs) != 1 || ::read(fd, &status, 1) != 1)
        return false;
    return (status & 0x60) == 0x60;
}

// A switched-off printer blocks a plain write for ever: the file is opened without blocking
// and every chunk waits for the printer at most until the deadline. Only a character device
// (a printer) is asked for its paper; it is opened for reading too, for the answer.
SendResult device(const PrinterSettings& p, const QByteArray& bytes) {
    const QByteArray path = p.device.toLocal8Bit();
    struct stat st {};
    const bool ask = p.statusQuery && ::stat(path.constData(), &st) == 0 && S_ISCHR(st.st_mode);
    int fd = -1;
    if (ask) fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    const bool answers = fd >= 0;
    if (fd < 0) fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {false,
                printerText::unreachable(p.where(), QString::fromLocal8Bit(strerror(errno)))};
    QDeadlineTimer deadline(p.timeoutMs);
    if (answers && devicePaperOut(fd, deadline)) {
        ::close(fd);
        return {false, printerText::paperOut(p.where())};
    }
    qint64 written = 0;
    SendResult result{true, {}};
    while (written < bytes.size()) {
        const int ready = waitFor(fd, POLLOUT, deadline);
        if (ready == 0) {
            result = {false, printerText::timedOut(p.where())};
            break;
        }
        if (ready < 0) {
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

// What CUPS knows of the queue (`lpstat -l -p`, in the C locale): a stopped queue or a printer
// that reported its paper out is told before anything is queued, so no receipt waits in a
// queue to come out later beside its reprint. No answer in time: nothing known.
std::optional<SendResult> cupsState(const PrinterSettings& p, const QDeadlineTimer& deadline) {
    QProcess lpstat;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    lpstat.setProcessEnvironment(env);
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-l"), QStringLiteral("-p"), p.queue});
    const int wait = int(std::min<qint64>(1000, std::max<qint64>(0, deadline.remainingTime())));
    if (!lpstat.waitForStarted(wait) || !lpstat.waitForFinished(wait)) {
        lpstat.kill();
        lpstat.waitForFinished(100);
        return std::nullopt;
    }
    if (lpstat.exitStatus() != QProcess::NormalExit || lpstat.exitCode() != 0) return std::nullopt;
    const QString out = QString::fromLocal8Bit(lpstat.readAllStandardOutput());
    const QStringList lines = out.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString l = line.trimmed();
        if (l.startsWith(QStringLiteral("Alerts:")) && (l.contains(QStringLiteral("media-empty")) ||
                                                        l.contains(QStringLiteral("media-needed"))))
            return SendResult{false, printerText::paperOut(p.where())};
    }
    if (!lines.isEmpty() && lines.first().contains(QStringLiteral(" disabled ")))
        return SendResult{false,
                          printerText::unreachable(p.where(), QStringLiteral("打印队列已停用"))};
    return std::nullopt;
}

// The CUPS client with an argument list: the queue's name is never read by a shell.
SendResult cups(const PrinterSettings& p, const QByteArray& bytes) {
    if (p.statusQuery)
        if (std::optional<SendResult> stopped = cupsState(p, QDeadlineTimer(p.timeoutMs)))
            return *stopped;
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
        return {false, printerText::unreachable(p.where(),
                                                why.isEmpty() ? QStringLiteral("lp 出错") : why)};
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
