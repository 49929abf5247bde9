/*
 * Loads the result of a select into memory and lets callers walk it, filter it, edit it and write
 * changes back. Rows stay in m_rows in the order the statement gave them; m_view lists the indexes
 * of those the filter passes, and m_pos is an index into m_view, so the current row is reached in
 * two steps through currentRaw(). An edit goes from setValue() into m_edit, and post() carries it
 * into the row and either into an UPDATE or into m_pending until applyUpdates(). The statement is
 * set first, then its parameters and page size, then open() runs it.
 */
#include "db/Dataset.h"

#include "db/DbError.h"
#include "db/Formats.h"
#include "db/Query.h"
#include "db/Schema.h"
#include "db/Transaction.h"

#include <QSqlRecord>
#include <limits>

namespace lanxi {

// The connection is held by reference, so it must outlive the dataset.
Dataset::Dataset(Connection& connection, QString name, QObject* parent)
    : QObject(parent), m_connection(connection), m_name(std::move(name)) {}

// Parameters and page size go with the old statement, so a setParam() or setPageRows() made before
// this call is lost. The filter and the cached-updates switch stay.
void Dataset::setSql(const QString& sql, const QString& baseTable) {
    if (m_open) close();
    m_sql = sql;
    m_baseTable = baseTable;
    m_params.clear();
    m_pageRows = 0;
}

Dataset& Dataset::setParam(const QString& name, const QVariant& value) {
    m_params.insert(name, value);
    return *this;
}

void Dataset::open() {
    if (m_sql.isEmpty()) throw DbError(QStringLiteral("数据集 %1 没有查询语句").arg(m_name));
    m_rows.clear();
    m_more = false;
    readRows(0, false);
    m_open = true;
    // Edits and cached changes are keyed by column number in the previous result, and the new one
    // may number its columns differently, so both are dropped here. Anything cached must be
    // applied before a reopen.
    m_edit.clear();
    m_pending.clear();
    rebuildView();
    first();
    emit reset();
}

int Dataset::readRows(qint64 offset, bool rest) {
    // A page asks for one row more than it keeps to know whether another page follows; the
    // rest of a list is read in one statement (each statement sorts the whole list again).
    const int keep = rest ? 0 : m_pageRows;
    // With a page size of 50 the first page asks for LIMIT 51 OFFSET 0 and the second for LIMIT 51
    // OFFSET 50. The rest of a list needs no limit, but SQLite accepts OFFSET only after a LIMIT,
    // hence the largest number.
    const QString sql =
        m_pageRows == 0 ? m_sql
        : rest          ? m_sql + QStringLiteral(" LIMIT %1 OFFSET %2")
                             .arg(std::numeric_limits<qint64>::max())
                             .arg(offset)
               : m_sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(m_pageRows + 1).arg(offset);
    Query q(m_connection, sql);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it) q.bind(it.key(), it.value());
    q.exec();
    const QSqlRecord rec = q.raw().record();
    // Later pages come from the same statement, so the columns are taken only when reading starts
    // at the top.
    if (offset == 0) {
        m_columns.clear();
        m_visibleFields.clear();
        for (int i = 0; i < rec.count(); ++i) {
            m_columns << rec.fieldName(i);
            if (!rec.fieldName(i).startsWith(QLatin1Char('_'))) m_visibleFields << i;
        }
    }
    const int n = rec.count();
    int read = 0;
    while ((keep == 0 || read < keep) && q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = q.value(i);
        m_rows.push_back(std::move(row));
        ++read;
    }
    // The extra row is only probed for, not stored: with a page of 50 and 51 rows returned, 50 are
    // kept and the last one is read again as the first of the next page. A read without a page
    // limit leaves m_more false.
    m_more = keep > 0 && q.next();
    return read;
}

void Dataset::fetchMore() {
    fetch(false);
}

void Dataset::fetchAll() {
    fetch(true);
}

void Dataset::fetch(bool rest) {
    if (!canFetchMore()) return;
    // The number of rows in memory is also the offset of the next page. deleteCurrent() keeps the
    // two in step by removing the row from both sides: 50 rows less one deleted continue at offset
    // 49, which is the first row not yet read.
    const int before = int(m_rows.size());
    const int shown = int(m_view.size());
    readRows(before, rest);
    appendToView(before);
    if (m_view.size() > shown) emit rowsAppended(shown, int(m_view.size()) - 1);
    // The rows read so far may all have been filtered out or deleted, leaving no current row; the
    // first one to appear becomes current.
    if (m_pos < 0 && !m_view.isEmpty()) first();
}

// The order of the values must match the order of the members of Kept. Unposted edits and cached
// changes are not part of it, and putBack() clears them.
Dataset::Kept Dataset::keep() const {
    return {m_sql,      m_baseTable, m_params,  m_open,          m_more, m_eof,  m_bof,
            m_pageRows, m_pos,       m_columns, m_visibleFields, m_rows, m_view, m_filter};
}

void Dataset::putBack(Kept kept) {
    m_sql = std::move(kept.sql);
    m_baseTable = std::move(kept.baseTable);
    m_params = std::move(kept.params);
    m_open = kept.open;
    m_more = kept.more;
    m_eof = kept.eof;
    m_bof = kept.bof;
    m_pageRows = kept.pageRows;
    m_pos = kept.pos;
    m_columns = std::move(kept.columns);
    m_visibleFields = std::move(kept.visibleFields);
    m_rows = std::move(kept.rows);
    m_view = std::move(kept.view);
    m_filter = std::move(kept.filter);
    m_edit.clear();
    m_pending.clear();
    emit reset();
    emit currentChanged(m_pos);
}

// The statement, parameters, page size and filter survive, so open() can run the same query again.
void Dataset::close() {
    m_open = false;
    // Given back, not only emptied: a long list must not stay in memory once closed.
    m_rows = {};
    m_view = {};
    m_columns.clear();
    m_visibleFields.clear();
    m_edit.clear();
    m_pending.clear();
    m_pos = -1;
    m_eof = m_bof = true;
    m_more = false;
    emit reset();
}

void Dataset::requery() {
    const QString key = keyColumn();
    QVariant keep;
    if (!key.isEmpty() && currentRaw() >= 0 && indexOf(key) >= 0)
        keep = m_rows[currentRaw()][indexOf(key)];
    const int oldPos = m_pos;
    // A list read page by page reads again at least as many rows as it had, so the current
    // row and the rows the grid showed are still there.
    const int pageRows = m_pageRows;
    // The larger page holds for this one read: a list of 150 rows shown in pages of 50 is read
    // again with LIMIT 151. The old size is restored on success and on failure, so later fetches
    // take 50 again.
    if (pageRows > 0) m_pageRows = std::max(pageRows, int(m_rows.size()));
    try {
        open();
    } catch (...) {
        m_pageRows = pageRows;
        throw;
    }
    m_pageRows = pageRows;
    if (keep.isValid() && locate(key, keep)) return;
    // The key is gone or filtered out, so the same position is taken instead, or the last row if
    // the list became shorter.
    if (oldPos >= 0 && !m_view.isEmpty()) setRecNo(std::min(oldPos, int(m_view.size()) - 1));
}

void Dataset::rebuildView() {
    m_view.clear();
    m_view.reserve(m_rows.size());
    appendToView(0);
}

// Adds the rows from fromRaw on that pass the filter, keeping their order. A filter naming a
// column the select lacks gets an invalid QVariant for it, not an error.
void Dataset::appendToView(int fromRaw) {
    for (int r = fromRaw; r < m_rows.size(); ++r) {
        if (m_filter.isEmpty()) {
            m_view.push_back(r);
            continue;
        }
        const auto& row = m_rows[r];
        auto col = [&](const QString& c) -> QVariant {
            const int i = indexOf(c);
            return i >= 0 ? row[i] : QVariant();
        };
        if (m_filter.matches(col)) m_view.push_back(r);
    }
}

void Dataset::setFilter(const Filter& filter) {
    m_filter = filter;
    if (!m_open) return;
    if (!m_filter.isEmpty()) fetchAll();  // a filter narrows the whole list
    // Needed even after fetchAll(), which only appends: the rows read earlier are still listed by
    // the previous filter.
    rebuildView();
    first();
    emit reset();
}

// An exact match wins over one that differs in case: with columns Id and ID, "ID" gives 1, while
// "id" gives 0, the first that fits.
int Dataset::indexOf(const QString& column) const {
    int i = int(m_columns.indexOf(column));
    if (i >= 0) return i;
    for (int k = 0; k < m_columns.size(); ++k)
        if (m_columns[k].compare(column, Qt::CaseInsensitive) == 0) return k;
    return -1;
}

int Dataset::requireIndex(const QString& column) const {
    const int i = indexOf(column);
    if (i < 0) throw DbError(QStringLiteral("找不到字段：%1").arg(column));
    return i;
}

int Dataset::currentRaw() const {
    if (m_pos < 0 || m_pos >= m_view.size()) return -1;
    return m_view[m_pos];
}

// This and the other moves drop edits that were not posted, because m_edit belongs to the current
// row and does not record which row that was.
void Dataset::first() {
    m_edit.clear();
    m_pos = m_view.isEmpty() ? -1 : 0;
    m_eof = m_view.isEmpty();
    m_bof = true;
    emit currentChanged(m_pos);
}

void Dataset::last() {
    m_edit.clear();
    m_pos = int(m_view.size()) - 1;
    m_eof = m_bof = m_view.isEmpty();
    emit currentChanged(m_pos);
}

// Past the end the position stays on the last row and only eof is set, without a signal. With 3
// rows, the third next() after first() leaves position 2 with eof true, and a prior() from there
// goes to position 1.
void Dataset::next() {
    m_edit.clear();
    if (m_pos + 1 < m_view.size()) {
        ++m_pos;
        m_bof = false;
        emit currentChanged(m_pos);
    } else {
        m_eof = true;
    }
}

void Dataset::prior() {
    m_edit.clear();
    if (m_pos > 0) {
        --m_pos;
        m_eof = false;
        emit currentChanged(m_pos);
    } else {
        m_bof = true;
    }
}

bool Dataset::eof() const {
    return m_view.isEmpty() || m_eof;
}

bool Dataset::bof() const {
    return m_view.isEmpty() || m_bof;
}

int Dataset::recNo() const {
    return currentRaw() >= 0 ? m_pos : -1;
}

// A row out of range is ignored, and unposted edits then survive.
void Dataset::setRecNo(int row) {
    if (row < 0 || row >= m_view.size()) return;
    m_edit.clear();
    m_pos = row;
    m_eof = m_bof = false;
    emit currentChanged(m_pos);
}

// Searches only rows already read and passed by the filter; a match on a page not yet fetched is
// not found, and the position stays as it was.
bool Dataset::locate(const QString& column, const QVariant& value) {
    const int c = indexOf(column);
    if (c < 0) return false;
    for (int i = 0; i < m_view.size(); ++i) {
        if (compareStored(m_rows[m_view[i]][c], value) == 0) {
            setRecNo(i);
            return true;
        }
    }
    return false;
}

QStringList Dataset::fieldNames() const {
    QStringList out;
    for (int i : m_visibleFields) out << m_columns[i];
    return out;
}

// An unposted edit hides the stored value, so a caller reads back what it has just set. The
// valueAt() overloads read the stored row only.
QVariant Dataset::value(const QString& column) const {
    const int c = requireIndex(column);
    if (m_edit.contains(c)) return m_edit.value(c);
    const int r = currentRaw();
    if (r < 0) throw DbError(QStringLiteral("数据集 %1 没有当前记录").arg(m_name));
    return m_rows[r][c];
}

QVariant Dataset::valueAt(int row, const QString& column) const {
    if (row < 0 || row >= m_view.size()) return {};
    return m_rows[m_view[row]][requireIndex(column)];
}

// Field numbers skip hidden columns: with columns _k, A and B, field 0 is A, which is column 1 of
// the row.
QVariant Dataset::valueAt(int row, int field) const {
    if (row < 0 || row >= m_view.size() || field < 0 || field >= m_visibleFields.size()) return {};
    return m_rows[m_view[row]][m_visibleFields[field]];
}

QString Dataset::text(const QString& column) const {
    return value(column).toString();
}

double Dataset::decimal(const QString& column) const {
    return value(column).toDouble();
}

qint64 Dataset::integer(const QString& column) const {
    return value(column).toLongLong();
}

bool Dataset::yesNo(const QString& column) const {
    return value(column).toInt() != 0;
}

QDateTime Dataset::dateTime(const QString& column) const {
    return parseDateTime(value(column).toString());
}

QString Dataset::keyColumn() const {
    return m_baseTable.isEmpty() ? QString() : schema::keyColumn(m_baseTable);
}

void Dataset::setValue(const QString& column, const QVariant& value) {
    if (currentRaw() < 0) throw DbError(QStringLiteral("数据集 %1 没有当前记录").arg(m_name));
    m_edit.insert(requireIndex(column), toStorage(value));
}

// Two changed columns give "UPDATE [T] SET [A]=:v0,[B]=:v1 WHERE [K]=:k". Names and values are
// collected in one pass over the hash so that their numbers agree. The changes must not be empty,
// which post() ensures before it writes or caches them.
void Dataset::writeUpdate(const QVariant& key, const QHash<int, QVariant>& changes) {
    QStringList sets;
    int n = 0;
    QVariantList values;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        sets << QStringLiteral("[%1]=:v%2").arg(m_columns[it.key()]).arg(n++);
        values << it.value();
    }
    Query q(m_connection, QStringLiteral("UPDATE [%1] SET %2 WHERE [%3]=:k")
                              .arg(m_baseTable, sets.join(QLatin1Char(',')), keyColumn()));
    for (int i = 0; i < values.size(); ++i) q.bind(QStringLiteral("v%1").arg(i), values[i]);
    q.bind(QStringLiteral("k"), key);
    q.exec();
}

void Dataset::post() {
    const int r = currentRaw();
    if (r < 0 || m_edit.isEmpty()) {
        m_edit.clear();
        return;
    }
    const QString key = keyColumn();
    const int k = key.isEmpty() ? -1 : indexOf(key);
    if (k < 0) throw DbError(QStringLiteral("数据集 %1 不能更新").arg(m_name));
    // Read before the edits reach the row, so a change to the key column itself is still written
    // under the old key.
    const QVariant keyValue = m_rows[r][k];
    if (m_cached) {
        // Edits of one row merge under its key, which must therefore be an integer: posting A=1
        // and later A=2 with B=3 leaves a single UPDATE setting A=2 and B=3.
        auto& pend = m_pending[keyValue.toLongLong()];
        for (auto it = m_edit.cbegin(); it != m_edit.cend(); ++it)
            pend.insert(it.key(), it.value());
    } else {
        writeUpdate(keyValue, m_edit);
    }
    // The row in memory changes only after the write succeeded; if it throws, the row is untouched
    // and the edit is still there to be posted again or cancelled.
    for (auto it = m_edit.cbegin(); it != m_edit.cend(); ++it) m_rows[r][it.key()] = it.value();
    m_edit.clear();
    emit rowChanged(m_pos);
}

void Dataset::applyUpdates() {
    if (m_pending.isEmpty()) return;
    Transaction t(m_connection);
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        writeUpdate(it.key(), it.value());
    t.commit();
    // Reached only after the commit, so a failed batch keeps its changes for another attempt.
    m_pending.clear();
}

// post() has already put the cached values into the rows in memory, so dropping the cache is not
// enough; the stored values have to be read again.
void Dataset::cancelUpdates() {
    if (!m_pending.isEmpty() && m_open) {
        m_pending.clear();
        requery();
    }
}

// Deletes in the database at once, even when updates are cached.
void Dataset::deleteCurrent() {
    const int r = currentRaw();
    if (r < 0) return;
    const QString key = keyColumn();
    const int k = key.isEmpty() ? -1 : indexOf(key);
    if (k < 0) throw DbError(QStringLiteral("数据集 %1 不能删除").arg(m_name));
    Query q(m_connection, QStringLiteral("DELETE FROM [%1] WHERE [%2]=:k").arg(m_baseTable, key));
    q.bind(QStringLiteral("k"), m_rows[r][k]);
    q.exec();
    // A cached change for this row would have nothing left to update.
    m_pending.remove(m_rows[r][k].toLongLong());
    m_rows.remove(r);
    const int pos = m_pos;
    // Removing a row shifts the indexes of all later ones, so the view is built anew. The position
    // then falls on the row that followed: of 5 rows, deleting position 1 stays at 1, and deleting
    // position 4 moves to 3.
    rebuildView();
    m_edit.clear();
    if (m_view.isEmpty()) {
        m_pos = -1;
        m_eof = m_bof = true;
    } else {
        m_pos = std::min(pos, int(m_view.size()) - 1);
    }
    emit reset();
    emit currentChanged(m_pos);
}

// Fewer values than columns are allowed, and the columns left out take the table's defaults; more
// throw before anything is sent.
void Dataset::appendPositional(const QVariantList& values) {
    if (m_baseTable.isEmpty()) throw DbError(QStringLiteral("数据集 %1 不能追加").arg(m_name));
    const QStringList cols = schema::columnNames(m_baseTable);
    if (values.size() > cols.size())
        throw DbError(QStringLiteral("表 %1 只有 %2 个字段").arg(m_baseTable).arg(cols.size()));
    QStringList names, params;
    for (int i = 0; i < values.size(); ++i) {
        names << QLatin1Char('[') + cols[i] + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(i);
    }
    Query q(m_connection,
            QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                .arg(m_baseTable, names.join(QLatin1Char(',')), params.join(QLatin1Char(','))));
    for (int i = 0; i < values.size(); ++i) q.bind(QStringLiteral("p%1").arg(i), values[i]);
    q.exec();
    const qint64 id = q.lastInsertId();
    // A closed dataset only inserts. An open one is read again from the top, which also drops
    // cached changes.
    if (!m_open) return;
    open();
    const QString key = keyColumn();
    // The new row may lie outside the first page or be filtered out, or there may be no id to look
    // for; the last row read becomes current then.
    if (!(id > 0 && !key.isEmpty() && locate(key, id))) last();
}

}  // namespace lanxi
