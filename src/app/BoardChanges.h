#pragma once

#include "app/BoardUpdates.h"

#include <QString>
#include <QVector>

namespace lanxi {

// What an action changed on the board. Logic fills it inside the action; the board hears of
// it once the action's writes are committed (tellBoard), never of an action rolled back.
class BoardChanges {
public:
    // A tag or room (nature "手牌"/"包间", its number) went from one state to another. A
    // change that goes on from where an earlier change of the same entry left it is one
    // change, from the earlier state to the last one.
    void stateChanged(const QString& nature, const QString& number, const QString& from,
                      const QString& to);
    // Something changed that needs the board read again; the single changes are then part
    // of that reading.
    void everything();
    // The changes of another part of the same action, after these.
    void merge(const BoardChanges& later);
    // Forgets what a rolled-back run of the action changed (before it runs again).
    void clear();

    bool isEmpty() const { return !m_everything && m_changes.isEmpty(); }
    bool isEverything() const { return m_everything; }

    // The board follows: read again, or each entry moved in turn.
    void tellBoard(BoardUpdates& board) const;

    struct Change {
        QString nature, number, from, to;
        bool operator==(const Change&) const = default;
    };
    const QVector<Change>& changes() const { return m_changes; }

    // The change of everything, for a write that touched the board's list itself.
    static BoardChanges all();

private:
    QVector<Change> m_changes;
    bool m_everything = false;
};

}  // namespace lanxi
