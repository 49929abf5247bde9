#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace lanxi {

// A write from a window, one at a time: its button disabled (and the window's "writing" flag
// set, when it keeps one) while the write runs, both released however it ends: done, refused,
// or stopped by a failure the guard at its connect shows. keep() holds them when the write
// closes the window: nothing more to press there.
class DisabledWhile {
public:
    explicit DisabledWhile(QWidget* control, bool* writing = nullptr)
        : m_control(control), m_writing(writing) {
        m_control->setEnabled(false);
        if (m_writing) *m_writing = true;
    }
    ~DisabledWhile() {
        if (m_kept) return;
        if (m_control) m_control->setEnabled(true);
        if (m_writing) *m_writing = false;
    }
    void keep() { m_kept = true; }
    DisabledWhile(const DisabledWhile&) = delete;
    DisabledWhile& operator=(const DisabledWhile&) = delete;

private:
    QPointer<QWidget> m_control;
    bool* m_writing;
    bool m_kept = false;
};

// The wait cursor while a query runs, put back however it ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace lanxi
