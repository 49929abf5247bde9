#pragma once

#include "board/Reminders.h"

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QPushButton;

namespace lanxi {

class DbGrid;
class TkavoDMForm;

// "提醒窗口": the reminders of 即时提醒, always on top, sliding in at the lower right of the
// main window, or beside a modal window that is open (never over its buttons, also when the
// modal window opens after it, and it can be closed while that window is up). Closed with
// "关闭" (BitBtn1), Escape or its close box.
class TtxckForm : public QWidget, public ReminderView {
    Q_OBJECT
public:
    TtxckForm(TkavoDMForm& dm, QWidget* anchor, QWidget* parent = nullptr);

    bool isShowing() const override { return isVisible(); }
    void present() override;

    DbGrid* grid() const { return m_grid; }
    QPropertyAnimation* slide() const { return m_slide; }
    // Where the slide ends, in screen coordinates.
    QPoint restingPlace() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followModal();
    void stayClear();
    void dismiss();
    void moveHome();
    TkavoDMForm& m_dm;
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_home;  // the parent it was made with
    QPointer<QWidget> m_host;  // the modal window it shows from, while one is up
    DbGrid* m_grid;
    QPushButton* m_close;
    QPropertyAnimation* m_slide;
};

}  // namespace lanxi
