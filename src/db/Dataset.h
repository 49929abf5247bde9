#pragma once

#include "db/Connection.h"
#include "db/Filter.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>

namespace lanxi {

// An open select held in memory: move first/next/prior/last, read columns by name, count
// rows, change the current row and post, delete it, append a row by column position, narrow
// it with a filter, and hold changes in a cache written back in one batch.
//
// Writing needs the base table: its key column (the autonumber or the hidden stored-order
// column) must be part of the select. Columns whose name starts with "_" are hidden.
class Dataset : public QObject {
    Q_OBJECT
public:
    explicit Dataset(Connection& connection, QString name = {}, QObject* parent = nullptr);

    const QString& name() const { return m_name; }
    Connection& connection() const { return m_connection; }

    void setSql(const QString& sql, const QString& baseTable = {});
    const QString& sql() const { return m_sql; }
    const QString& baseTable() const { return m_baseTable; }
    Dataset& setParam(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }
    const QVariantMap& params() const { return m_params; }

    void open();
    void close();
    bool isOpen() const { return m_open; }

    // Reading a long list page by page: with a page size, open() reads the first `rows`
    // rows only and fetchMore() the next ones, each time the statement again with LIMIT and
    // OFFSET (so it must end with an ORDER BY on a unique order). A filter, a print or an
    // export reads the rest first (fetchAll). 0, the default, reads every row at open;
    // setSql() goes back to it.
    void setPageRows(int rows) { m_pageRows = std::max(0, rows); }
    int pageRows() const { return m_pageRows; }
    bool canFetchMore() const { return m_open && m_more; }
    void fetchMore();
    void fetchAll();
    // Runs the statement again with the same parameters; the current row stays on the same
    // key where it still exists.
    void requery();

    // Navigation over the rows the filter lets through.
    int recordCount() const { return int(m_view.size()); }
    bool isEmpty() const { return m_view.isEmpty(); }
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recNo() const;  // 0-based; -1 when there is no current row
    void setRecNo(int row);
    // Makes the first row whose column equals value current; false when there is none.
    bool locate(const QString& column, const QVariant& value);

    QStringList fieldNames() const;
    bool hasField(const QString& column) const { return indexOf(column) >= 0; }
    QVariant value(const QString& column) const;
    QVariant valueAt(int row, const QString& column) const;
    QVariant valueAt(int row, int field) const;  // field: index into fieldNames()
    QString text(const QString& column) const;
    double decimal(const QString& column) const;
    qint64 integer(const QString& column) const;
    bool yesNo(const QString& column) const;
    QDateTime dateTime(const QString& column) const;

    // Editing the current row.
    void setValue(const QString& column, const QVariant& value);
    void post();
    void cancel() { m_edit.clear(); }
    void deleteCurrent();
    // Inserts a row into the base table setting its first columns, in table order, to values.
    void appendPositional(const QVariantList& values);

    void setFilter(const Filter& filter);
    void clearFilter() { setFilter(Filter()); }
    bool isFiltered() const { return !m_filter.isEmpty(); }

    void setCachedUpdates(bool on) { m_cached = on; }
    bool cachedUpdates() const { return m_cached; }
    bool hasPendingUpdates() const { return !m_pending.isEmpty(); }
    void applyUpdates();  // writes every cached change in one transaction
    void cancelUpdates();

    // What a reader sees (statement, rows, position, filter), kept to be put back when a
    // query that replaces it is stopped midway; putBack() signals reset().
    struct Kept {
        QString sql, baseTable;
        QVariantMap params;
        bool open = false, more = false, eof = true, bof = true;
        int pageRows = 0, pos = -1;
        QStringList columns;
        QVector<int> visibleFields;
        QVector<QVector<QVariant>> rows;
        QVector<int> view;
        Filter filter;
    };
    Kept keep() const;
    void putBack(Kept kept);

signals:
    void reset();              // rows, columns or filter changed
    void rowChanged(int row);  // one row's values changed
    void currentChanged(int row);
    void rowsAppended(int first, int last);  // rows first..last of the view were read

private:
    int indexOf(const QString& column) const;
    int requireIndex(const QString& column) const;
    int currentRaw() const;
    void rebuildView();
    // The next page from offset (or every row, or with rest every row left); how many were read.
    int readRows(qint64 offset, bool rest);
    void fetch(bool rest);
    void appendToView(int fromRaw);
    QString keyColumn() const;
    void writeUpdate(const QVariant& key, const QHash<int, QVariant>& changes);

    Connection& m_connection;
    QString m_name;
    QString m_sql;
    QString m_baseTable;
    QVariantMap m_params;
    bool m_open = false;
    int m_pageRows = 0;
    bool m_more = false;
    QStringList m_columns;
    QVector<int> m_visibleFields;
    QVector<QVector<QVariant>> m_rows;
    QVector<int> m_view;
    int m_pos = -1;
    bool m_eof = true;
    bool m_bof = true;
    Filter m_filter;
    QHash<int, QVariant> m_edit;
    bool m_cached = false;
    QHash<qint64, QHash<int, QVariant>> m_pending;  // key → changed fields
};

}  // namespace lanxi
