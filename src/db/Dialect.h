#pragma once

#include "db/Kind.h"

#include <QList>
#include <QString>
#include <utility>

namespace lanxi {

enum class Engine { SQLite, PostgreSQL };

// Everything that differs between the two engines. Statements are written once, with
// identifiers in square brackets; translate() turns them into the quoted form both accept.
class Dialect {
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }
    QString driverName() const;

    // "[顾客开单].[帐单号]" → "\"顾客开单\".\"帐单号\"" for PostgreSQL; text inside '...'
    // is left alone. SQLite reads the bracket form as it is.
    QString translate(const QString& sql) const;
    QString quote(const QString& identifier) const;

    QString columnType(Kind kind) const;
    // Column definition of an autonumber key.
    QString autoNumberKey() const;
    // Column definition of the hidden stored-order column of tables without an autonumber.
    QString orderKey() const { return autoNumberKey(); }

    // The statement that reads the server's date ("yyyy-mm-dd") when several stations share
    // one server; empty when the database is a file read by this station's own clock.
    QString serverDateStatement() const;

    // The first statement of a PostgreSQL read transaction whose statements must all see one
    // snapshot (SQLite in WAL mode reads one anyway).
    QString snapshotStatement() const;

    // A table lock held to the end of the transaction, for the few actions that must follow
    // each other across stations (SQLite's write lock, taken at BEGIN, already does it): a
    // shared one lets holders of other shared ones in, an exclusive one waits for all of
    // them. Empty for SQLite.
    QString lockTable(const QString& table, bool exclusive) const;

    // Appended to a select inside a transaction to hold the rows it read until the end:
    // " FOR UPDATE" on PostgreSQL; nothing on SQLite, whose transactions take the write
    // lock at their start.
    // skipLocked leaves out the rows another transaction holds instead of waiting for them.
    QString forUpdate(bool skipLocked = false) const;

    // The start of a write that first holds the rows it will change, in the order of the
    // select's ORDER BY (a key of the table): "WITH name AS MATERIALIZED (select FOR UPDATE
    // OF alias) " on PostgreSQL, so that two stations changing overlapping rows take them in
    // one order and never wait for each other in a circle, whatever order the rows were
    // listed in and whatever plan the server picks for the write; "WITH name AS (select) " on
    // SQLite. The write joins `name` on the key.
    QString heldInOrder(const QString& name, const QString& select, const QString& alias) const;

    // The condition "column holds the text bound to :param", literally and case-sensitively
    // (no LIKE wildcards): instr() on SQLite, strpos() on PostgreSQL.
    QString containsText(const QString& column, const QString& param) const;

    // A whole set of rows sent as one JSON array of objects bound to :param, for the FROM
    // clause of a statement: the table `alias` with the named columns (Integer, Decimal or
    // Text; a key missing from an object reads as NULL). json_each() on SQLite,
    // json_to_recordset() on PostgreSQL.
    QString jsonRows(const QString& param, const QString& alias,
                     const QList<std::pair<QString, Kind>>& columns) const;

    // Statements run once after every connect.
    QStringList sessionSetup() const;

private:
    Engine m_engine;
};

}  // namespace lanxi
