/*
 * Shows the reminders in a window that stays on top and slides up into place. present() reloads
 * the list, works out the resting place and either moves or animates the window there. While it is
 * visible, a filter on the whole application watches for modal windows; when one opens,
 * stayClear() makes the reminders its child and moves them off its buttons. m_host holds that
 * modal window, and moveHome() returns the reminders to their first parent when it hides.
 * Reparenting hides a window, so both moves save its position and visibility and restore them.
 */
#include "board/txck.h"

#include "app/kavoDM.h"
#include "app/kit/DbGrid.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace lanxi {

// The parent is also kept in m_home, because parent() changes while a modal window is host. The
// data module is held by reference and must outlive this window.
TtxckForm::TtxckForm(TkavoDMForm& dm, QWidget* anchor, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_dm(dm),
      m_anchor(anchor),
      m_home(parent) {
    setObjectName(QStringLiteral("txckForm"));
    setWindowTitle(QStringLiteral("提醒窗口"));
    // A reminder may appear while the cashier is typing; without this the window would take the
    // keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(460, 190);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_grid = new DbGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setRowSelect(true);
    m_grid->setDataset(&m_dm.ADODS_jstx);
    m_grid->setColumnWidths({{QStringLiteral("序号"), 40}, {QStringLiteral("提醒时间"), 80}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    layout->addWidget(m_grid);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setObjectName(QStringLiteral("BitBtn1"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &TtxckForm::dismiss);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(400);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
}

// Without a modal window the place is the lower right corner of the anchor, with a gap of 4. An
// area of 1024 by 768 at the origin has right() 1023 and bottom() 767, so a frame of 460 by 190
// rests at 559, 573.
QPoint TtxckForm::restingPlace() const {
    QRect area;
    if (m_anchor && m_anchor->isVisible())
        area = QRect(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    else if (const QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    else
        area = QRect(0, 0, 1024, 768);
    const QSize frame = frameGeometry().size().expandedTo(size());
    const QPoint corner(area.right() - frame.width() - 4, area.bottom() - frame.height() - 4);
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == this) return corner;
    // Never over an open modal window's buttons: beside it, else below or above it.
    const QRect m = modal->frameGeometry();
    const QScreen* screen = modal->screen();
    const QRect desk = screen ? screen->availableGeometry() : area.united(m);
    // Lines the lower edges up where the screen allows it, and otherwise shifts the reminders
    // until they fit.
    const int y =
        std::clamp(m.bottom() - frame.height(), desk.top(), desk.bottom() - frame.height());
    const int x = std::clamp(m.right() - frame.width(), desk.left(), desk.right() - frame.width());
    // The first place lying wholly on the screen wins. On a screen 1920 wide with a modal window
    // from 500 to 1500, the right side would need to reach beyond 1919, so the left side is taken,
    // at 500 - 460 - 4 = 36.
    for (const QPoint& p : {QPoint(m.right() + 4, y), QPoint(m.left() - frame.width() - 4, y),
                            QPoint(x, m.bottom() + 4), QPoint(x, m.top() - frame.height() - 4)})
        if (desk.contains(QRect(p, frame))) return p;
    // No room beside it: over the window, in a corner of the screen clear of its buttons.
    QList<QRect> buttons;
    // The search also goes through child windows, and these reminders are one once they have been
    // reparented. The window() test leaves out their own button, which would otherwise block
    // places.
    for (const QAbstractButton* b : modal->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->window() == modal)
            buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).adjusted(-4, -4, 4, 4);
    const int left = desk.left() + 4, right = desk.right() - frame.width() - 4;
    const int top = desk.top() + 4, bottom = desk.bottom() - frame.height() - 4;
    // The usual corner is tried first, but it may lie on another screen than the modal window,
    // hence the test against desk for each place.
    for (const QPoint& p : {corner, QPoint(right, top), QPoint(left, top), QPoint(left, bottom),
                            QPoint(right, bottom), QPoint(x, top)}) {
        const QRect r(p, frame);
        if (desk.contains(r) && std::none_of(buttons.cbegin(), buttons.cend(),
                                             [&](const QRect& b) { return b.intersects(r); }))
            return p;
    }
    return QPoint(right, top);
}

void TtxckForm::stayClear() {
    // This runs from a timer, and the reminders may have been closed in the meantime.
    if (!isVisible()) return;
    followModal();
    // A slide still running would go on setting the position and undo the move below.
    m_slide->stop();
    move(restingPlace());
    show();
    raise();
}

void TtxckForm::dismiss() {
    // The keyboard goes back to the window the cashier was working in.
    QWidget* back = m_host ? m_host.data() : m_anchor.data();
    // Must be read before hide(), which ends the activation. If the cashier was already working in
    // another window, the focus is left there.
    const bool active = isActiveWindow();
    hide();
    if (active && back && back->isVisible()) back->activateWindow();
}

void TtxckForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TtxckForm::showEvent(QShowEvent* event) {
    // A modal window opened while the reminders are up moves them clear of its buttons.
    qApp->installEventFilter(this);
    QWidget::showEvent(event);
}

void TtxckForm::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QWidget::hideEvent(event);
}

void TtxckForm::followModal() {
    // A window opened from a modal one takes input while the modal one is up, so the
    // reminders can be closed at any time; it goes back home when the modal window hides.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == this || modal == m_host) return;
    // Leaves an earlier host first, so that its filter is removed before another modal window
    // takes over.
    moveHome();
    m_host = modal;
    modal->installEventFilter(this);
    const bool shown = isVisible();
    const QPoint at = pos();
    // The flags are passed again because setParent() without them would turn the window into a
    // widget embedded in the modal one.
    setParent(modal, windowFlags());
    move(at);
    if (shown) show();
}

void TtxckForm::moveHome() {
    // Nothing to do at home, or when the host has been destroyed, which clears the pointer.
    if (!m_host) return;
    m_host->removeEventFilter(this);
    m_host = nullptr;
    const bool shown = isVisible();
    const QPoint at = pos();
    setParent(m_home, windowFlags());
    move(at);
    if (shown) show();
}

// Serves two filters, the one on the application and the one on the host. Whichever brings the
// host's Hide first clears m_host, so the move is made once. Leaving at Hide also keeps the
// reminders from being deleted together with a host that is destroyed afterwards.
bool TtxckForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_host && event->type() == QEvent::Hide) moveHome();
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* w = static_cast<QWidget*>(watched);
        // Waits for the event loop, so the modal window has finished showing before its place is
        // measured. Destroying the reminders cancels the call.
        if (w->isWindow() && w->isModal()) QTimer::singleShot(0, this, &TtxckForm::stayClear);
    }
    return QWidget::eventFilter(watched, event);
}

void TtxckForm::present() {
    followModal();
    Dataset& ds = m_dm.ADODS_jstx;
    // Closing and opening runs the query again; the cursor is then put on the last row.
    ds.close();
    ds.open();
    ds.last();
    m_grid->resizeColumnsToContents();
    // Switching the stretch off and on makes the header fit the last column to the remaining width
    // again after the resize to contents.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const QPoint end = restingPlace();
    // Reminders already at rest are moved without a new slide. One still sliding starts again from
    // below, towards the place just computed.
    if (isVisible() && m_slide->state() != QAbstractAnimation::Running) {
        move(end);
        raise();
        return;
    }
    // Start below the lower edge of the main window and rise until fully visible.
    const QPoint start(end.x(), end.y() + height() + 8);
    move(start);
    show();
    raise();
    m_slide->stop();
    m_slide->setStartValue(start);
    m_slide->setEndValue(end);
    m_slide->start();
}

}  // namespace lanxi
