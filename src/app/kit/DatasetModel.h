#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>

#include "db/Dataset.h"

namespace lanxi {
class Dataset;

// A read-only table over a Dataset's visible columns and the rows its filter lets through.
// It follows the dataset: a reopen, close or filter resets it, a posted row repaints, and
// the next page of a list read page by page (Dataset::setPageRows) is read when the view
// scrolls to the end.
// Money columns show "0.00"; yes/no columns can be shown as check boxes.
class DatasetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }

    void setMoneyColumns(const QStringList& columns);
    // Ratio columns show two decimals, or up to four when the ratio has them.
    void setRatioColumns(const QStringList& columns);
    void setCheckColumns(const QStringList& columns);
    void setTitle(const QString& column, const QString& title);
    bool isCheckColumn(int column) const;

    // Column index of a field name, -1 when the dataset has none.
    int columnOf(const QString& field) const;
    QString fieldAt(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A list read page by page: the view asks for the next page as it scrolls to the end.
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // The text a cell shows (as data() with the display role).
    QString cellText(int row, const QString& field) const;

signals:
    // The dataset's current row moved (row -1: none).
    void currentRowChanged(int row);

private:
    void refresh();
    QPointer<Dataset> m_dataset;
    QStringList m_fields;
    int m_rows = 0;
    QSet<QString> m_money;
    QSet<QString> m_ratio;
    QSet<QString> m_check;
    QHash<QString, QString> m_titles;
};

}  // namespace lanxi
