#pragma once

#include <QDate>
#include <QString>

namespace lanxi {
class Connection;
}

namespace lanxi::schema {

// The starter content of a new database: the single row of each settings table, the super
// user (with its password already in stored form), the function list, and a small catalog
// so a new venue can work at once. All of it is ordinary data, edited in the settings
// windows.
void seedStarterRows(Connection& connection, const QString& superUserStoredPassword,
                     const QDate& today);

// Creates the schema and the starter rows in one transaction.
void createDatabase(Connection& connection, const QString& superUserStoredPassword,
                    const QDate& today);

}  // namespace lanxi::schema
