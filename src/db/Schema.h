#pragma once

#include "db/Kind.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace lanxi {
class Connection;
}

namespace lanxi::schema {

struct Column {
    QString name;
    Kind kind;
};

struct Table {
    QString name;
    bool working;  // emptied and refilled by one window; private to each connection
    QVector<Column> columns;
};

// Every table, lasting and working, with its columns in binding order.
const QVector<Table>& tables();
const Table* table(const QString& name);
QStringList columnNames(const QString& table);
Kind kindOf(const QString& table, const QString& column);

// The hidden column that keeps insertion order in tables without an autonumber key.
inline const QString orderColumn = QStringLiteral("_seq");
// The key a dataset writes back by: the autonumber column, or the hidden order column.
// Ordering by it gives the table's stored order on both engines.
QString keyColumn(const QString& table);

// The schema version this program writes; upgrade() brings an older database up to it.
int latestVersion();
// 0 when the database has no schema yet.
int storedVersion(Connection& connection);
// Creates every lasting table, index and the version row (no starter rows).
void createTables(Connection& connection);
// Runs every upgrade step above the stored version, each in its own transaction; running it
// again does nothing.
void upgrade(Connection& connection);

// One upgrade step: brings the database from version - 1 to version.
struct Step {
    int version;
    std::function<void(Connection&)> apply;
};
const QVector<Step>& steps();

// Creates this connection's private working tables (temporary tables); run on each connect.
void createWorkingTables(Connection& connection);

}  // namespace lanxi::schema
