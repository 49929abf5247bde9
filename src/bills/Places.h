#pragma once

#include "app/Place.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace lanxi::bills {

// Sets the state only if it is still `from`; false when another station changed it first.
bool changePlaceState(Connection& db, const QString& nature, const QString& kind,
                      const QString& number, const QString& from, const QString& to);

struct Reservation {
    QString guest;
    QDateTime arrival;
};
// The active reservation ("是") of a tag or room.
std::optional<Reservation> activeReservation(Connection& db, const QString& kind,
                                             const QString& number);
// Ends the active reservation of a tag or room ("是" → "否").
void endReservation(Connection& db, const QString& kind, const QString& number);

// What a kind or room type charges (房间类型); zeros and empty when the row is missing.
struct KindTerms {
    bool found = false;
    QString billing;
    double minimum = 0;
    int capacity = 0;
    double fullDayPrice = 0;
    double excessFee = 0;
};
KindTerms kindTerms(Connection& db, const QString& nature, const QString& kind);

// 单位价格(元) of an hourly billing type; 0 when the type is not found.
double hourlyUnitPrice(Connection& db, const QString& billingType);
// Whether the hourly billing type exists.
bool hourlyTypeExists(Connection& db, const QString& billingType);

}  // namespace lanxi::bills
