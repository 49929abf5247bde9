/*
 * Reads a single-row settings table and writes it back only if nobody changed it in between.
 * readSettingsRow takes a snapshot of the columns named by the schema. writeSettingsRow then puts
 * the whole snapshot into the WHERE clause, so a change by another station to any of these
 * columns, even one not being written, makes the update match no row.
 */
#include "settings/SettingsRow.h"

#include "db/Query.h"
#include "db/Schema.h"

#include <QSqlRecord>

namespace lanxi::settings {

SettingsRow readSettingsRow(Connection& db, const QString& table) {
    SettingsRow row{table, {}};
    Query q(db, QStringLiteral("SELECT * FROM [%1] ORDER BY [_seq]").arg(table));
    q.exec();
    // An empty table gives a snapshot without values; a later write then has no conditions, finds
    // no row to update and returns false.
    if (!q.next()) return row;
    for (const QString& c : schema::columnNames(table)) row.values.insert(c, q.value(c));
    return row;
}

bool writeSettingsRow(Connection& db, const SettingsRow& read, const QVariantMap& changes) {
    // Column names come from the schema, never from input; values are bound.
    const QStringList columns = schema::columnNames(read.table);
    QStringList sets, conditions;
    QVariantMap params;
    // Parameters are numbered by column position, because column names may hold characters a
    // parameter name cannot. If column 2 goes from 5 to 8, the parts are "[c]=:n2" with 8 and
    // "[c]=:o2" with 5.
    for (int i = 0; i < columns.size(); ++i) {
        const QString& c = columns[i];
        if (changes.contains(c)) {
            sets << QStringLiteral("[%1]=:n%2").arg(c).arg(i);
            params.insert(QStringLiteral("n%1").arg(i), changes.value(c));
        }
        if (!read.values.contains(c)) continue;
        const QVariant old = read.values.value(c);
        // In SQL a comparison with NULL is not true, even against NULL, so an empty column needs
        // its own test or the row would not match.
        if (old.isNull()) {
            conditions << QStringLiteral("[%1] IS NULL").arg(c);
        } else {
            conditions << QStringLiteral("[%1]=:o%2").arg(c).arg(i);
            params.insert(QStringLiteral("o%1").arg(i), old);
        }
    }
    // With nothing to set the call succeeds without asking the database, so it says nothing about
    // changes by other stations.
    if (sets.isEmpty()) return true;
    QString sql =
        QStringLiteral("UPDATE [%1] SET %2").arg(read.table, sets.join(QStringLiteral(", ")));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    Query q(db, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) q.bind(it.key(), it.value());
    return q.exec() > 0;
}

}  // namespace lanxi::settings
