#pragma once

#include "app/Context.h"
#include "db/Filter.h"

#include <QStringList>
#include <QVector>
#include <optional>

namespace lanxi::technicians {

// The right to the technician window; tells the operator when it is missing.
bool mayManageTechnicians(const Context& ctx);

// "所有班次" followed by every shift.
QStringList shiftChoices(const Context& ctx);
inline const QString allShifts = QStringLiteral("所有班次");

// The grid's filter for a shift choice and a typed name (matched literally).
Filter technicianFilter(const QString& shift, const QString& name);

// The four state buttons.
enum class StateButton { OffWork, BackToWork, Free, Busy };  // 停工 开工 空闲 繁忙

// Asks first; sets the technician's state. True when changed.
bool SetTechnicianState(const Context& ctx, const QString& technician, StateButton button);

// The icon list's picture for a state: 0 free (and anything unknown), 1 busy, 2 off work.
int stateImage(const QString& state);
int buttonImage(StateButton button);

struct TechnicianIcon {
    QString caption;  // 编号(姓名)
    int image;
};
// The icon list: everyone, or only those in one state.
QVector<TechnicianIcon> technicianIcons(const Context& ctx,
                                        const std::optional<QString>& state = {});

}  // namespace lanxi::technicians
