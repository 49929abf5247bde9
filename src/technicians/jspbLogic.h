#pragma once

#include "app/Context.h"
#include "technicians/fwbcLogic.h"

#include <QStringList>
#include <optional>

namespace lanxi::technicians {

// What the scheduling window (技师排班) holds for one technician.
struct ShiftAssignment {
    QString technician;  // 编号
    QString shift;
    QString start, end;
};

// Opening "排班" for a technician: his current shift and hours; nothing when he is gone.
std::optional<ShiftAssignment> currentAssignment(const Context& ctx, const QString& technician);
// Every shift name, in the table's order.
QStringList shiftNames(const Context& ctx);
// A shift's hours when chosen (nothing for an empty choice or an unknown shift).
std::optional<std::pair<QString, QString>> shiftHours(const Context& ctx, const QString& shift);

// "确定": the technician's shift and hours, and his own schedule row dated today, in one
// action (the other technicians' rows are left as they are). Returns EntryField::None when
// saved, otherwise the field to correct (the operator was told why).
EntryField AssignShift(const Context& ctx, const ShiftAssignment& assignment);

}  // namespace lanxi::technicians
