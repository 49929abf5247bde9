#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace lanxi {
class Connection;
}

namespace lanxi::schema {

// A right of the function list: its group and its name (系统功能类别, 系统功能名称).
struct Right {
    QString category;
    QString name;
};

// The function list of a new database, in the order the rights window shows it. The schema
// steps that add a right to an older database add it here too.
QVector<Right> starterRights();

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
