#include "app/kit/LongQuery.h"

#include "db/Interrupt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <memory>
#include <vector>

namespace lanxi {

bool runLongQuery(QWidget* window, Connection& connection, std::initializer_list<Dataset*> lists,
                  const std::function<void()>& body) {
    std::vector<Dataset::Kept> kept;
    for (Dataset* list : lists) kept.push_back(list->keep());
    QElapsedTimer running;
    running.start();
    std::unique_ptr<QProgressDialog> progress;
    bool stopped = false;
    auto keepGoing = [&] {
        if (stopped) return false;
        if (running.elapsed() < 500) return true;
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("正在查询，请稍候……"),
                                                         QStringLiteral("取消"), 0, 0, window);
            progress->setObjectName(QStringLiteral("QueryProgress"));
            progress->setWindowTitle(QStringLiteral("查询"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->show();
        }
        // The connection's own socket is the running statement's: its notices wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
        stopped = progress->wasCanceled();
        return !stopped;
    };
    try {
        WatchedStatements watch(connection, keepGoing);
        body();
    } catch (const StatementsCancelled&) {
        progress.reset();
        auto k = kept.begin();
        for (Dataset* list : lists) list->putBack(std::move(*k++));
        return false;
    }
    return true;
}

}  // namespace lanxi
