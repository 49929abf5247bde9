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

// The same list for a spreadsheet: the select naming its columns c0, c1, ... (texts, dates
// as "yyyy-mm-dd", yes/no as "是"/"否", amounts and counts as numbers) and each column's
// heading and form.
struct SheetColumn {
    QString heading;
    QString field;
    bool money = false;
    bool number = false;
};
QString sheetSelect(ImportKind kind, QVector<SheetColumn>& columns);

}  // namespace lanxi::transfer
