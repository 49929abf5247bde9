#pragma once

#include "app/Context.h"
#include "bills/TagPicker.h"
#include "bills/TimeCharges.h"

#include <optional>

namespace lanxi::bills {

// A kind node's label ("普通手牌(手牌)") and back.
QString kindLabel(const QString& kind);
QString kindOfLabel(const QString& label);

// The heading over the pending list.
QString pendingHeading(int count);

// Tags that can be opened, kind by kind: free and reserved ones.
QVector<KindTags> loadOpenableTags(const Context& ctx);
// Every tag whatever its state (the room window).
QVector<KindTags> loadAllTags(const Context& ctx);

// The right to open bills; tells the operator when it is missing.
bool mayOpenBills(const Context& ctx);

// The board's entry point: the selected entry's caption ("普通手牌 101", empty when nothing
// is selected). Checks the tag, asks about its reservation; nothing when the window is not
// to open (the operator has been told). reservationAsked: the board has already asked about
// the reservation of the tag it found reserved.
std::optional<TagChoice> prepareBoardCheckIn(const Context& ctx, const QString& caption,
                                             bool reservationAsked = false);

// The text of the question about a reserved tag or room.
QString reservationQuestion(const QString& guest, const QDateTime& arrival);

struct CheckIn {
    QVector<TagChoice> tags;  // in list order
    QString mainTag;
    double deposit = 0;
    QString remark;
};

// Opens one bill over all the tags. True when written.
bool OpenTagBills(const Context& ctx, const CheckIn& checkIn, const TimeCharges& charges = {});

// The refusal when a tag was taken by another station after the list was filled.
QString tagTakenMessage(const QString& tag);

}  // namespace lanxi::bills
