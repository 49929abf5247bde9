/*
 * Runs the web server on a thread of its own beside the desk: wireWeb builds it on the calling
 * thread, hands it over and queues its start there.
 */
#include "web/WebDesk.h"

#include "app/AppSettings.h"
#include "app/kit/Desk.h"
#include "web/WebServer.h"

#include <QSysInfo>
#include <QThread>
#include <QWidget>

namespace lanxi {

namespace {

// The server's thread, ended with the desk.
struct WebThread {
    QThread thread;
    SystemClock clock;
    web::WebServer* server = nullptr;
    // wait() returns only after the server, deleted on finished, is gone, so its reference to
    // clock holds to the end.
    ~WebThread() {
        thread.quit();
        thread.wait();
    }
};

}  // namespace

void wireWeb(Desk& desk) {
    const web::WebSettings settings = web::WebSettings::read(desk.iniPath, desk.programDir);
    if (!settings.enabled) return;
    auto& w = desk.keep(std::make_unique<WebThread>());
    w.server = new web::WebServer(desk.settings.database, web::planListening(settings),
                                  QSysInfo::machineHostName(), w.clock);
    w.server->moveToThread(&w.thread);
    QObject::connect(&w.thread, &QThread::finished, w.server, &QObject::deleteLater);
    Prompter& prompter = desk.ctx.prompter;
    // With mainWindow as context, the warning is shown on that window's thread, not the server's.
    QObject::connect(w.server, &web::WebServer::failed, desk.mainWindow,
                     [&prompter](const QString& text) { prompter.warning(text); });
    w.thread.setObjectName(QStringLiteral("web"));
    w.thread.start();
    QMetaObject::invokeMethod(w.server, &web::WebServer::start, Qt::QueuedConnection);
}

}  // namespace lanxi
