#pragma once

#include "app/kit/DbGrid.h"
#include "db/Codes.h"

#include <QStyledItemDelegate>
#include <functional>

namespace lanxi::bills {

// Draws each row of a grid in a text colour chosen from the row's own values (the
// selected cell keeps the grid's green and red).
class RowColours final : public QStyledItemDelegate {
public:
    using Rule = std::function<QColor(const DatasetModel&, int row)>;
    RowColours(DbGrid* grid, Rule rule)
        : QStyledItemDelegate(grid), m_grid(grid), m_rule(std::move(rule)) {
        grid->setItemDelegate(this);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor c = m_rule(*m_grid->datasetModel(), index.row());
        option->palette.setColor(QPalette::Text, c);
    }

private:
    DbGrid* m_grid;
    Rule m_rule;
};

// Technicians: off work grey, busy red, anyone else black.
inline QColor technicianColour(const DatasetModel& model, int row) {
    const QString state = model.cellText(row, QStringLiteral("当前状态"));
    if (state == code::techOff) return QColor(128, 128, 128);
    if (state == code::techBusy) return Qt::red;
    return Qt::black;
}

}  // namespace lanxi::bills
