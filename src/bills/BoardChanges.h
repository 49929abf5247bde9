#pragma once

#include "app/BoardUpdates.h"

#include <QVector>

namespace lanxi::bills {

// State changes of tags and rooms made inside an action; the board hears of them only once
// the action's writes are committed.
class BoardChanges {
public:
    void add(const QString& nature, const QString& number, const QString& from, const QString& to) {
        m_changes.push_back({nature, number, from, to});
    }
    void notify(BoardUpdates& board) const {
        for (const Change& c : m_changes) board.stateChanged(c.nature, c.number, c.from, c.to);
    }
    void clear() { m_changes.clear(); }

private:
    struct Change {
        QString nature, number, from, to;
    };
    QVector<Change> m_changes;
};

}  // namespace lanxi::bills
