// A receipt printer to try the counter's printing without one: it listens on 127.0.0.1 (port
// 9100 unless told), answers the paper sensor request as told, keeps every job and writes each
// one decoded (its text lines and, in brackets, the printer's commands) to standard output.
//
//     lanxi-test-printer [--port 9100] [--paper in|out|none] [--out DIR] [--jobs N]
//
// The first line says where it listens ("listening 127.0.0.1:9100"); the settings' printer is
// then 网络打印机 at that address. --out keeps each job's bytes as DIR/job-0001.bin …; --jobs
// ends after N jobs (for scripts and tests).

#include "EscPosDecoder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <cstdio>

using lanxi::test::decodeEscPos;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("A test receipt printer on 127.0.0.1."));
    args.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port (0: any free one)."),
                                  QStringLiteral("port"), QStringLiteral("9100"));
    const QCommandLineOption paper(QStringLiteral("paper"),
                                   QStringLiteral("Answer to the paper sensor: in, out or none."),
                                   QStringLiteral("state"), QStringLiteral("in"));
    const QCommandLineOption out(QStringLiteral("out"),
                                 QStringLiteral("Folder for the jobs' bytes."),
                                 QStringLiteral("dir"));
    const QCommandLineOption jobs(QStringLiteral("jobs"),
                                  QStringLiteral("End after this many jobs."), QStringLiteral("n"),
                                  QStringLiteral("0"));
    args.addOptions({port, paper, out, jobs});
    args.process(app);

    QTextStream err(stderr);
    const QString state = args.value(paper);
    if (state != QStringLiteral("in") && state != QStringLiteral("out") &&
        state != QStringLiteral("none")) {
        err << "--paper: in, out or none\n";
        return 2;
    }
    const char answer = state == QStringLiteral("in")    ? '\x12'
                        : state == QStringLiteral("out") ? '\x72'
                                                         : 0;
    const QString folder = args.value(out);
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        err << "cannot make " << folder << '\n';
        return 2;
    }
    bool ok = false;
    const uint wanted = args.value(port).toUInt(&ok);
    if (!ok || wanted > 65535) {
        err << "--port: a number up to 65535\n";
        return 2;
    }
    const int lastJob = args.value(jobs).toInt();

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, quint16(wanted))) {
        err << "cannot listen on 127.0.0.1:" << wanted << ": " << server.errorString() << '\n';
        return 1;
    }
    QTextStream log(stdout);
    log << "listening 127.0.0.1:" << server.serverPort() << Qt::endl;

    int done = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            auto* job = new QByteArray;
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, job, answer] {
                const QByteArray got = s->readAll();
                if (answer && got.contains(QByteArray("\x10\x04\x04", 3)))
                    s->write(QByteArray(1, answer));
                *job += got;
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, [&, s, job] {
                *job += s->readAll();
                ++done;
                const QString name = QStringLiteral("job-%1").arg(done, 4, 10, QLatin1Char('0'));
                if (!folder.isEmpty()) {
                    QFile f(QDir(folder).filePath(name + QStringLiteral(".bin")));
                    if (f.open(QIODevice::WriteOnly)) f.write(*job);
                }
                log << "--- " << name << " (" << job->size() << " bytes)\n"
                    << decodeEscPos(*job).script.join(QLatin1Char('\n')) << '\n'
                    << Qt::flush;
                delete job;
                s->deleteLater();
                if (lastJob > 0 && done >= lastJob) QCoreApplication::quit();
            });
        }
    });
    return app.exec();
}
