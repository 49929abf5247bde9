#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Seed.h"

#include <QStringList>

namespace lanxi::test {

// The names of the rights a new database lists, in their order: the one source of the rights
// the tests expect, so that a right added to the list changes nothing here.
inline QStringList starterRightNames() {
    QStringList names;
    for (const schema::Right& r : schema::starterRights()) names << r.name;
    return names;
}

inline int rightsCount() {
    return int(schema::starterRights().size());
}

// The rights of the function list table, in its order.
inline QStringList listedRights(Connection& db) {
    QStringList names;
    Query q(db, QStringLiteral("SELECT [系统功能名称] FROM [操作权限集合表] ORDER BY [_seq]"));
    q.exec();
    while (q.next()) names << q.value(0).toString();
    return names;
}

// The rights rows of an operator, by name (sorted), so a right missing or held twice shows.
inline QStringList rightsRowsOf(Connection& db, const QString& operatorName) {
    QStringList names;
    Query q(db, QStringLiteral("SELECT [系统功能名称] FROM [工作人员操作权限] WHERE "
                               "[操作人员]=:czry"));
    q.bind(QStringLiteral("czry"), operatorName);
    q.exec();
    while (q.next()) names << q.value(0).toString();
    names.sort();
    return names;
}

inline QStringList sortedStarterRightNames() {
    QStringList names = starterRightNames();
    names.sort();
    return names;
}

}  // namespace lanxi::test
