#pragma once

#include "app/Context.h"

#include <QStringList>
#include <optional>

namespace lanxi::technicians {

// What the technician window (技师设置) holds.
struct TechnicianEntry {
    bool isNew = true;
    QString number, name, sex, type, contact, identity, description;
};

// "确定": a new technician is written with his schedule row (free, on duty all day) in one
// action; an edit changes his particulars. False after telling the operator why (an empty or
// used number puts the focus on the number).
bool SaveTechnician(const Context& ctx, const TechnicianEntry& entry);

// The settings page's "删除技师": his schedule rows and the technician, in one action.
bool DeleteTechnician(const Context& ctx, const QString& number);

// A stored technician, for editing.
std::optional<TechnicianEntry> readTechnician(const Context& ctx, const QString& number);

// The technician types, in their order; the sexes offered.
QStringList technicianTypes(const Context& ctx);
inline const QStringList sexes = {QStringLiteral("男"), QStringLiteral("女")};

}  // namespace lanxi::technicians
