#pragma once

#include "app/kit/DatasetModel.h"

#include <QTableView>

namespace lanxi {
class Dataset;

// A read-only grid on a dataset: centred titles, whole-row or single-cell selection, the
// selected cell drawn green with red text. Selecting a row makes it the dataset's current
// row and a move of the dataset's current row selects it in the grid.
//     grid->setDataset(&dm.ADOQ_xfxm);
//     grid->setMoneyColumns({"项目单价", "消费金额"});
//     grid->setColumnWidths({{"消费项目", 120}});
//     grid->hideColumns({"操作人员"});
// Column settings are kept by name and applied again after each reopen of the dataset.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_model->dataset(); }
    DatasetModel* datasetModel() const { return m_model; }

    void setRowSelect(bool wholeRows);
    void setMoneyColumns(const QStringList& fields) { m_model->setMoneyColumns(fields); }
    void setRatioColumns(const QStringList& fields) { m_model->setRatioColumns(fields); }
    // Yes/no columns drawn as check boxes (ticked = yes).
    void setCheckColumns(const QStringList& fields) { m_model->setCheckColumns(fields); }
    void setTitle(const QString& field, const QString& title) { m_model->setTitle(field, title); }
    void setColumnWidths(const QList<QPair<QString, int>>& widths);
    void hideColumns(const QStringList& fields);
    void showColumns(const QStringList& fields);

    // The field name of a model column (or "" outside).
    QString fieldAt(int column) const { return m_model->fieldAt(column); }
    QString currentField() const { return fieldAt(currentIndex().column()); }
    // The visible text of one cell; for tests and for windows that copy a value.
    QString cellText(int row, const QString& field) const { return m_model->cellText(row, field); }

    static QColor selectedBackground() { return QColor(0, 128, 0); }  // green
    static QColor selectedText() { return QColor(255, 0, 0); }        // red

signals:
    // A click on a cell (after the dataset's current row moved there).
    void cellClicked(int row, const QString& field);
    void cellDoubleClicked(int row, const QString& field);

private:
    void applyLayout();
    bool showsDateTime(int column) const;
    void followDataset(int row);

    DatasetModel* m_model;
    QHash<QString, int> m_widths;
    QSet<QString> m_hidden;
    bool m_syncing = false;
};

}  // namespace lanxi
