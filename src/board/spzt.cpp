/*
 * Offers four state changes for one tag or room and passes on what has to happen next. setEntry
 * must come before showing, since the buttons act on the stored entry. Each button hands its
 * function to run, which either leaves the dialog open or closes it and emits the signal for the
 * follow-up window.
 */
#include "board/spzt.h"
#include "app/Action.h"

#include "db/Codes.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace lanxi {

TspztForm::TspztForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("spztForm"));
    setWindowTitle(QStringLiteral("手牌状态"));
    m_entry.entryKind = QStringLiteral("手牌");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(10);
    layout->setVerticalSpacing(12);
    auto* l1 = new QLabel(QStringLiteral("所选手牌："), this);
    l1->setObjectName(QStringLiteral("Label1"));
    auto* l2 = new QLabel(QStringLiteral("当前状态："), this);
    l2->setObjectName(QStringLiteral("Label2"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Label3"));
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("Label4"));
    for (QLabel* v : {m_caption, m_state})
        v->setStyleSheet(QStringLiteral("color: #0040c0; font-weight: bold; font-size: 15px;"));
    layout->addWidget(l1, 0, 0);
    layout->addWidget(m_caption, 0, 1, 1, 3);
    layout->addWidget(l2, 1, 0);
    layout->addWidget(m_state, 1, 1, 1, 3);

    // Pairs each button with the function that carries out its change; the returned StatusNext
    // decides what run does.
    struct Button {
        const char* name;
        const char* caption;
        StatusNext (*act)(Context&, const StatusEntry&);
    };
    const Button buttons[] = {{"SpeedButton1", "变为可供", MakeFree},
                              {"SpeedButton2", "变为占用", MakeOccupied},
                              {"SpeedButton3", "变为预订", MakeReserved},
                              {"SpeedButton4", "变为停用", MakeOutOfService}};
    int column = 0;
    for (const Button& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setMinimumSize(84, 34);
        // The slot outlives this constructor and its local table, so it captures a copy of the
        // function pointer, not the reference b.
        auto act = b.act;
        connect(button, &QToolButton::clicked, this,
                shieldedSlot(m_ctx.prompter, [this, act] { run(act); }));
        layout->addWidget(button, 2, column++);
    }
}

void TspztForm::setEntry(const StatusEntry& entry) {
    m_entry = entry;
    // Resetting the outcome keeps a result from an earlier entry from being read when the window
    // is closed without a button.
    m_outcome = StatusNext::Stay;
    m_caption->setText(entry.caption);
    m_state->setText(entry.state);
}

void TspztForm::run(StatusNext (*button)(Context&, const StatusEntry&)) {
    m_outcome = button(m_ctx, m_entry);
    // Stay leaves the dialog open with the same entry, so another button can be tried.
    if (m_outcome == StatusNext::Stay) return;
    // The dialog is dismissed before the signal goes out, so a directly connected slot can open
    // its window without this one still showing.
    accept();
    switch (m_outcome) {
        case StatusNext::OpenCheckIn:
            emit checkInRequested(m_entry.kind(), m_entry.number(),
                                  m_entry.state == code::stateReserved);
            break;
        case StatusNext::OpenRoomOpening:
            emit roomOpeningRequested(m_entry.kind(), m_entry.number(),
                                      m_entry.state == code::stateReserved);
            break;
        case StatusNext::OpenReservation:
            emit reservationRequested(m_entry.kind(), m_entry.number());
            break;
        // Other outcomes close the dialog without a signal; the caller can still read them through
        // outcome().
        default:
            break;
    }
}

}  // namespace lanxi
