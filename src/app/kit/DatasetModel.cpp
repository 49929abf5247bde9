#include "app/kit/DatasetModel.h"

#include "db/Dataset.h"
#include "db/Money.h"
#include "db/Schema.h"

namespace lanxi {

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* dataset) {
    // Drops each connection from the old dataset to this model, so it can no longer drive the
    // table. Setting the same dataset again therefore doesn't double the handlers.
    if (m_dataset) disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        connect(m_dataset, &Dataset::reset, this, &DatasetModel::refresh);
        connect(m_dataset, &Dataset::rowChanged, this, [this](int row) {
            // A row outside the cached count is ignored, since views don't know of it yet.
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        });
        connect(m_dataset, &Dataset::currentChanged, this, &DatasetModel::currentRowChanged);
        connect(m_dataset, &Dataset::rowsAppended, this, [this] {
            // Without fields the model has not yet seen the dataset open, so columns are needed as
            // well as rows and a full reset does both.
            if (m_fields.isEmpty()) return refresh();
            const int n = m_dataset->recordCount();
            // Only growth is announced, and an insert keeps scroll position and selection where a
            // reset would lose them. With m_rows 50 and 80 records, rows 50 to 79 are inserted; an
            // equal count would give an invalid range.
            if (n <= m_rows) return;
            beginInsertRows({}, m_rows, n - 1);
            m_rows = n;
            endInsertRows();
        });
        // Qt clears a QPointer before it emits destroyed, so refresh() finds m_dataset null and
        // empties the table.
        connect(m_dataset, &QObject::destroyed, this, &DatasetModel::refresh);
    }
    refresh();
}

void DatasetModel::refresh() {
    beginResetModel();
    const bool open = m_dataset && m_dataset->isOpen();
    m_fields = open ? m_dataset->fieldNames() : QStringList();
    m_rows = open ? m_dataset->recordCount() : 0;
    endResetModel();
}

void DatasetModel::setRatioColumns(const QStringList& columns) {
    m_ratio = QSet<QString>(columns.begin(), columns.end());
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetModel::setMoneyColumns(const QStringList& columns) {
    m_money = QSet<QString>(columns.begin(), columns.end());
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetModel::setCheckColumns(const QStringList& columns) {
    m_check = QSet<QString>(columns.begin(), columns.end());
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void DatasetModel::setTitle(const QString& column, const QString& title) {
    m_titles.insert(column, title);
    // The title is stored even when the field is absent; columnOf() then gives -1, nothing is
    // signalled, and headerData() picks the title up once the field appears.
    const int c = columnOf(column);
    if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

bool DatasetModel::isCheckColumn(int column) const {
    return m_check.contains(fieldAt(column));
}

int DatasetModel::columnOf(const QString& field) const {
    return int(m_fields.indexOf(field));
}

QString DatasetModel::fieldAt(int column) const {
    return column >= 0 && column < m_fields.size() ? m_fields.at(column) : QString();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QString DatasetModel::cellText(int row, const QString& field) const {
    const int c = columnOf(field);
    if (c < 0 || row < 0 || row >= rowCount()) return {};
    return data(index(row, c)).toString();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!m_dataset || !index.isValid() || index.row() >= rowCount() ||
        index.column() >= columnCount())
        return {};
    const QString& field = m_fields.at(index.column());
    const QVariant v = m_dataset->valueAt(index.row(), index.column());
    const bool check = m_check.contains(field);
    switch (role) {
        case Qt::DisplayRole:
            if (check) return {};
            if (m_ratio.contains(field)) return v.isNull() ? QString() : formatRatio(v.toDouble());
            if (m_money.contains(field)) return v.isNull() ? QString() : formatMoney(v.toDouble());
            // A date column of the base table holds a zero time part; show the date alone.
            if (m_dataset && !m_dataset->baseTable().isEmpty() &&
                schema::kindOf(m_dataset->baseTable(), field) == Kind::Date)
                return v.toString().left(10);
            return v.toString();
        case Qt::CheckStateRole:
            if (check) return v.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            if (check) return int(Qt::AlignCenter);
            if (m_money.contains(field) || m_ratio.contains(field))
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row numbers are suppressed: the base class would return section + 1 as the text of a
    // vertical header.
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole
                   ? QVariant()
                   : QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const QString f = fieldAt(section);
        return m_titles.value(f, f);
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_dataset && m_dataset->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
    // Adds no rows to the model itself; that is left to the rowsAppended handler in setDataset().
    if (canFetchMore(parent)) m_dataset->fetchMore();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace lanxi
