#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

namespace lanxi {

// A prepared statement with :name parameters (the scratch query of the data module and
// every one-off statement). Values are always bound, never pasted into the text. Failures
// throw DbError with the driver's message.
class Query {
public:
    explicit Query(Connection& connection);
    Query(Connection& connection, const QString& sql);
    ~Query();
    Query(Query&& other) noexcept
        : m_connection(other.m_connection),
          m_query(std::move(other.m_query)),
          m_sql(std::move(other.m_sql)),
          m_text(std::move(other.m_text)),
          m_reusable(other.m_reusable) {
        other.m_moved = true;
    }

    Query& prepare(const QString& sql);
    // name with or without the leading ':'; dates, times and yes/no are stored in their
    // common form (see toStorage).
    Query& bind(const QString& name, const QVariant& value);

    // Runs the statement; for insert, update and delete returns the number of rows changed.
    int exec();

    // Reading a select after exec(): forward only.
    bool next();
    QVariant value(const QString& column) const;
    QVariant value(int index) const;
    QString text(const QString& column) const;
    double decimal(const QString& column) const;
    qint64 integer(const QString& column) const;
    bool yesNo(const QString& column) const;
    QDateTime dateTime(const QString& column) const;

    // Autonumber given to the last inserted row.
    qint64 lastInsertId() const;

    QSqlQuery& raw() { return m_query; }

    // One value of a one-row select (the first column), or an invalid QVariant for no row.
    static QVariant scalar(Connection& connection, const QString& sql,
                           const QVariantMap& params = {});

private:
    [[noreturn]] void fail();
    QSqlQuery fresh() const;
    void release();

    Connection& m_connection;
    QSqlQuery m_query;
    QString m_sql;
    QString m_text;           // as sent, in the engine's dialect
    bool m_reusable = false;  // prepared, and no failure since
    bool m_moved = false;
};

}  // namespace lanxi
