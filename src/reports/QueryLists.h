#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"

#include <QString>
#include <QVariantMap>
#include <initializer_list>

namespace lanxi {

// Long lists (bills, days, lines of a period) are read this many rows at a time.
inline constexpr int queryPageRows = 200;

// The condition that keeps a list read page by page to the rows `table` held when its first
// page (and its totals) were read: " AND [<prefix>_seq]<=:lastseq" (prefix "l." for an
// alias), the parameter added to params. Rows written later never shift the pages nor
// disagree with the totals read with the first page.
QString rowsSoFar(Connection& db, const QString& table, QVariantMap& params,
                  const QString& prefix = {});

// Leaving a query window: its lists' filters removed and the lists closed.
void closeLists(std::initializer_list<Dataset*> lists);

}  // namespace lanxi
