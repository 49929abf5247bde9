#pragma once

#include "board/spztLogic.h"

#include "app/Context.h"

#include <QDialog>

class QLabel;

namespace lanxi {

// "手牌状态": frees, takes out of service, or starts the opening or reservation of one tag
// or room.
class TspztForm : public QDialog {
    Q_OBJECT
public:
    explicit TspztForm(const Context& ctx, QWidget* parent = nullptr);

    // Fills the window for an entry (before showing it).
    void setEntry(const StatusEntry& entry);
    const StatusEntry& entry() const { return m_entry; }
    // What the last button asked for.
    StatusNext outcome() const { return m_outcome; }

signals:
    // The opening windows; nobody listens until those windows exist.
    // reservationAsked: the entry was reserved and its reservation question was answered OK.
    void checkInRequested(const QString& kind, const QString& number, bool reservationAsked);
    void roomOpeningRequested(const QString& kind, const QString& number, bool reservationAsked);
    void reservationRequested(const QString& kind, const QString& number);

private:
    void run(StatusNext (*button)(Context&, const StatusEntry&));

    Context m_ctx;
    StatusEntry m_entry;
    StatusNext m_outcome = StatusNext::Stay;
    QLabel* m_caption;
    QLabel* m_state;
};

}  // namespace lanxi
