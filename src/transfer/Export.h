#pragma once

#include "app/Context.h"
#include "transfer/Import.h"

#include <QStringList>
#include <QVector>

namespace lanxi::transfer {

// The member, goods or technician list as records for a file: the captions of the import's
// fields as the header (never a password), then one record per row in number order, each
// value in the form the import reads back unchanged.
QVector<QStringList> exportRecords(Connection& db, ImportKind kind);

}  // namespace lanxi::transfer
