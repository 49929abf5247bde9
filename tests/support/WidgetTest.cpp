/*
 * Drives windows from inside the Qt event loop, where a modal call blocks the code that opened it.
 * The window helpers therefore queue their action on short timers beforehand; each timer either
 * finds its window and acts, or queues the next with one try fewer. What they saw comes back
 * through shared pointers held by both the test and the pending timer.
 */
#include "WidgetTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

namespace lanxi::test {

// With a condition that never holds this is a plain pause: 5 tries let about 25 ms of events pass.
bool waitFor(const std::function<bool()>& done, int tries) {
    // Each try lets at least 5 ms pass with events running, so timers get their turn on a
    // slow or busy machine too.
    for (int i = 0; i < tries; ++i) {
        if (done()) return true;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Counts a condition that came true during the last wait.
    return done();
}

namespace {

// The flag is raised just before act, so it is already set while act blocks in a further modal
// loop. A className also matches derived classes.
void retryModal(std::shared_ptr<bool> flag, std::function<void(QWidget*)> act,
                const char* className, int left) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && (!className || modal->inherits(className))) {
        *flag = true;
        act(modal);
        return;
    }
    if (left <= 0) return;  // the test sees the flag unset
    // Tied to qApp, so a pending retry dies with the application. The lambda keeps only the
    // className pointer, so the string must outlive the polling, as a literal does.
    QTimer::singleShot(5, qApp, [flag, act = std::move(act), className, left]() mutable {
        retryModal(flag, std::move(act), className, left - 1);
    });
}

}  // namespace

std::shared_ptr<bool> whenModal(std::function<void(QWidget*)> act, const char* className) {
    auto flag = std::make_shared<bool>(false);
    // Even the first look waits for the event loop, which lets the caller go on and open the
    // window. 2000 retries of 5 ms give it about ten seconds.
    QTimer::singleShot(0, qApp, [flag, act = std::move(act), className]() mutable {
        retryModal(flag, std::move(act), className, 2000);
    });
    return flag;
}

QWidget* visibleWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return w;
    return nullptr;
}

// The first look happens at once, so act may run before this returns.
void whenVisible(const QString& name, std::function<void(QWidget*)> act, int left) {
    if (QWidget* w = visibleWindow(name)) {
        act(w);
        return;
    }
    if (left == 0) {
        // Otherwise the program's event loop would run on with nobody to close its windows.
        QApplication::exit(99);
        return;
    }
    QTimer::singleShot(5, qApp, [name, act = std::move(act), left]() mutable {
        whenVisible(name, std::move(act), left - 1);
    });
}

std::shared_ptr<SeenBox> answerMessageBox(QMessageBox::StandardButton button) {
    auto seen = std::make_shared<SeenBox>();
    // The class filter guarantees that the cast below succeeds.
    whenModal(
        [seen, button](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            seen->seen = true;
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->icon = box->icon();
            for (QAbstractButton* b : box->buttons()) seen->buttons << b->text();
            QAbstractButton* b = box->button(button);
            // A box without the wanted button is still closed, so the call blocked on it returns.
            if (b)
                b->click();
            else
                box->reject();
        },
        "QMessageBox");
    return seen;
}

bool grabToPng(QWidget* widget, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A widget never shown has not been styled or laid out yet; both must happen before it is
    // rendered.
    widget->ensurePolished();
    if (widget->layout()) widget->layout()->activate();
    return widget->grab().save(path, "PNG");
}

QString shotsFolder() {
    return qEnvironmentVariable("LANXI_SHOTS");
}

void pressKey(QWidget* widget, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // Delivered directly and synchronously, so the widget needs no focus.
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

void click(QWidget* widget) {
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) b->click();
}

}  // namespace lanxi::test
