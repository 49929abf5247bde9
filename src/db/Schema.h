#pragma once

#include "db/Kind.h"

#include <QMap>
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

// What the schema steps up to one version create: each lasting table with its columns, and
// the names of the indexes (on PostgreSQL the change feed comes on top, see changeFeedObjects).
struct Layout {
    QMap<QString, QStringList> tables;
    QStringList indexes;
};
// Built once per version on a scratch database and kept.
const Layout& layoutAt(int version);
// The objects of the PostgreSQL change feed: the trigger (one per followed table) and the
// functions the schema installs there.
QStringList changeFeedObjects();

// What the connected database lacks of the layout of its stored version: "表 X" for a table,
// "表 X 的列 Y" for a column; empty when nothing is missing.
QStringList missingParts(Connection& connection);
// The operator's text for a database that lacks those parts.
QString missingPartsText(const QString& database, const QStringList& missing);

// Creates this connection's private working tables (temporary tables); run on each connect.
void createWorkingTables(Connection& connection);

}  // namespace lanxi::schema
