#include "app/kit/Desk.h"

#include "app/Action.h"

#include <QWidget>

namespace lanxi {

WindowShelf::WindowShelf(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("windowShelf"));
}

void WindowShelf::makeAll() {
    // A window made may add makers of its own: walk by index.
    for (std::size_t i = 0; i < m_makers.size(); ++i) {
        const auto make = m_makers[i];
        make();
    }
}

void WindowShelf::announce(QWidget* window) {
    ++m_made;
    if (!made || !window) return;
    QList<QWidget*> windows{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isWindow()) windows << w;
    made(windows);
}

void Desk::frontDesk(const char* name, std::function<void()> handler) {
    setHandler(QString::fromLatin1(name), shieldedSlot(ctx.prompter, std::move(handler)));
}

}  // namespace lanxi
