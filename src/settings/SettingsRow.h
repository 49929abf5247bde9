#pragma once

#include "db/Connection.h"

#include <QVariantMap>

namespace lanxi::settings {

// One single-row settings table as a station read it: column → value.
struct SettingsRow {
    QString table;
    QVariantMap values;
};

SettingsRow readSettingsRow(Connection& db, const QString& table);

// Writes the changed columns provided the row still holds every value of `read`. False when
// another station changed the row since (nothing is written then).
bool writeSettingsRow(Connection& db, const SettingsRow& read, const QVariantMap& changes);

}  // namespace lanxi::settings
