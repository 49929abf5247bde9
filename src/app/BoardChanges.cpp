/*
 * Gathers state changes in order and replays them on a board, or asks it to reload once the
 * everything flag has replaced the list.
 */
#include "app/BoardChanges.h"

namespace lanxi {

void BoardChanges::stateChanged(const QString& nature, const QString& number, const QString& from,
                                const QString& to) {
    if (m_everything) return;
    for (Change& c : m_changes) {
        // With A to B stored, B to C makes it A to C.
        if (c.nature == nature && c.number == number && c.to == from) {
            c.to = to;
            return;
        }
    }
    m_changes.push_back({nature, number, from, to});
}

void BoardChanges::everything() {
    m_everything = true;
    m_changes.clear();
}

void BoardChanges::merge(const BoardChanges& later) {
    // A later set marked everything has an empty list, and stateChanged ignores additions once
    // this one is marked.
    if (later.m_everything) everything();
    for (const Change& c : later.m_changes) stateChanged(c.nature, c.number, c.from, c.to);
}

void BoardChanges::clear() {
    m_changes.clear();
    m_everything = false;
}

void BoardChanges::tellBoard(BoardUpdates& board) const {
    if (m_everything) return board.reload();
    for (const Change& c : m_changes) board.stateChanged(c.nature, c.number, c.from, c.to);
}

BoardChanges BoardChanges::all() {
    BoardChanges changes;
    changes.everything();
    return changes;
}

}  // namespace lanxi
