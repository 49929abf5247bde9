/*
 * Fixes the upper bound of a paged read and shuts a window's lists.
 */
#include "reports/QueryLists.h"

#include "db/Query.h"

namespace lanxi {

QString rowsSoFar(Connection& db, const QString& table, QVariantMap& params,
                  const QString& prefix) {
    // An empty table has no max, so coalesce makes the bound 0 instead of null.
    params.insert(
        QStringLiteral("lastseq"),
        Query::scalar(db, QStringLiteral("SELECT coalesce(max([_seq]),0) FROM [%1]").arg(table))
            .toLongLong());
    return QStringLiteral(" AND %1[_seq]<=:lastseq").arg(prefix);
}

void closeLists(std::initializer_list<Dataset*> lists) {
    for (Dataset* ds : lists) {
        ds->clearFilter();
        ds->close();
    }
}

}  // namespace lanxi
