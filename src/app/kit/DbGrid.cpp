#include "app/kit/DbGrid.h"

#include "db/Dataset.h"
#include "db/Schema.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace lanxi {

namespace {

// Draws the check box of a yes/no column in the middle of its cell.
class CentredCheckDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Cells without a check state are painted as usual. For the others the cell is drawn in two
    // passes, first background and selection without a box, then the box alone in the centre.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        // initStyleOption() sets this flag from the check state role, so it has to be cleared
        // afterwards; otherwise the style would draw a second box at its usual place.
        panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, option.widget);

        QStyleOptionViewItem check = option;
        const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                        style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
        check.rect = QRect(QPoint(0, 0), box);
        check.rect.moveCenter(option.rect.center());
        check.state = option.state & ~QStyle::State_HasFocus;
        check.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
    }
};

}  // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent), m_model(new DatasetModel(this)) {
    // Must come before the connections below: setModel() creates the selection model they use, and
    // it connects the view's own reset handling first, so applyLayout() works on rebuilt columns.
    setModel(m_model);
    setItemDelegate(new CentredCheckDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    QPalette p = palette();
    // The inactive group gets the same colours, so the selected cell looks the same when the
    // window loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, selectedBackground());
        p.setColor(group, QPalette::HighlightedText, selectedText());
    }
    setPalette(p);

    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::applyLayout);
    connect(m_model, &DatasetModel::currentRowChanged, this, &DbGrid::followDataset);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                Dataset* ds = m_model->dataset();
                // An invalid index, as when the current cell is lost, doesn't move the dataset. A
                // move that began in followDataset() stops here too, because m_syncing is set.
                if (m_syncing || !ds || !current.isValid() || ds->recNo() == current.row()) return;
                m_syncing = true;
                ds->setRecNo(current.row());
                m_syncing = false;
            });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit cellClicked(i.row(), fieldAt(i.column())); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), fieldAt(i.column())); });
}

void DbGrid::setDataset(Dataset* dataset) {
    m_model->setDataset(dataset);
}

void DbGrid::setRowSelect(bool wholeRows) {
    setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows
                                   : QAbstractItemView::SelectItems);
}

void DbGrid::setColumnWidths(const QList<QPair<QString, int>>& widths) {
    // Merges into the earlier settings: a repeated field takes the new width, and fields not
    // listed keep theirs.
    for (const auto& w : widths) m_widths.insert(w.first, w.second);
    applyLayout();
}

void DbGrid::hideColumns(const QStringList& fields) {
    for (const QString& f : fields) m_hidden.insert(f);
    applyLayout();
}

void DbGrid::showColumns(const QStringList& fields) {
    for (const QString& f : fields) m_hidden.remove(f);
    applyLayout();
}

bool DbGrid::showsDateTime(int column) const {
    const Dataset* ds = m_model->dataset();
    if (!ds) return false;
    const QString f = m_model->fieldAt(column);
    // The schema settles the matter only when it says DateTime; other fields go on to the text
    // test below.
    if (!ds->baseTable().isEmpty() && schema::kindOf(ds->baseTable(), f) == Kind::DateTime)
        return true;
    // A list without a base table: told by its first value ("yyyy-mm-dd hh:nn:ss").
    if (m_model->rowCount() == 0) return false;
    const QString v = m_model->data(m_model->index(0, column)).toString();
    // Matches by length and three separators: "2024-03-05 14:30:00" has 19 characters, with "-" at
    // 4, a space at 10 and ":" at 13. A Date column of a base table fails, as data() cuts it to 10
    // characters.
    return v.size() == 19 && v.at(4) == QLatin1Char('-') && v.at(10) == QLatin1Char(' ') &&
           v.at(13) == QLatin1Char(':');
}

void DbGrid::applyLayout() {
    // A date and time shows whole: its column is never narrower than one.
    const int stamp = fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 12;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString f = m_model->fieldAt(c);
        setColumnHidden(c, m_hidden.contains(f));
        const auto w = m_widths.constFind(f);
        if (w != m_widths.constEnd()) setColumnWidth(c, w.value());
        if (!isColumnHidden(c) && columnWidth(c) < stamp && showsDateTime(c))
            setColumnWidth(c, stamp);
        // A title shows whole: a column without a width of its own is never narrower.
        const int title = horizontalHeader()->fontMetrics().horizontalAdvance(
                              m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) +
                          16;
        if (!isColumnHidden(c) && w == m_widths.constEnd() && columnWidth(c) < title)
            setColumnWidth(c, title);
    }
    Dataset* ds = m_model->dataset();
    if (ds && ds->recNo() >= 0) followDataset(ds->recNo());
}

void DbGrid::followDataset(int row) {
    if (m_syncing) return;
    m_syncing = true;
    // Covers -1 as well as a row the model doesn't hold. Only the selection goes; the view's
    // current index stays as it was.
    if (row < 0 || row >= m_model->rowCount()) {
        clearSelection();
    } else {
        // Stays in the user's column, or starts at 0, and steps right past hidden ones: with 0 and
        // 1 hidden, the cell lands in column 2. The search stops at the last column even if that
        // is hidden.
        int column = currentIndex().isValid() ? currentIndex().column() : 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column)) ++column;
        setCurrentIndex(m_model->index(row, column));
    }
    m_syncing = false;
}

}  // namespace lanxi
