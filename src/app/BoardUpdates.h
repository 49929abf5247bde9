#pragma once

#include <QString>

namespace lanxi {

// The live board as other windows see it: after a write they tell it what changed (the
// action's BoardChanges) and it adjusts the entry's picture and the counters in place,
// without a reload.
class BoardUpdates {
public:
    virtual ~BoardUpdates() = default;
    // The tag or room (nature "手牌"/"包间", its number) went from one state to another
    // ("可供", "占用", "预订", "停用").
    virtual void stateChanged(const QString& nature, const QString& number, const QString& from,
                              const QString& to) = 0;
    // Something changed that needs the board read again (a whole page).
    virtual void reload() = 0;
};

// For logic run without a board (tests, tools).
class NoBoard final : public BoardUpdates {
public:
    void stateChanged(const QString&, const QString&, const QString&, const QString&) override {}
    void reload() override {}
};

}  // namespace lanxi
