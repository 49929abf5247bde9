#pragma once

#include "app/Context.h"

#include <QDate>

namespace lanxi::technicians {

// The day the schedule counts in: the server's date when stations share a database server
// (every station rotates on the same day), otherwise this station's clock.
QDate scheduleDay(const Context& ctx);

// The daily rotation: with technician states and automatic scheduling both on, every
// schedule row last assigned before `today` whose shift takes part in the rotation moves on
// by one shift in the rotation order per day elapsed, and its technician with it. Each row
// moves only while its assignment date is still the one read, so stations starting on the
// same day move each technician once. Runs inside the caller's transaction; returns the
// number of technicians moved.
int RotateShifts(Connection& db, const QDate& today);

// The rotation as one action on the schedule day: at start and on every refresh (nothing
// moves on a day already rotated). Returns the number moved.
int RotateShiftsNow(const Context& ctx);

}  // namespace lanxi::technicians
