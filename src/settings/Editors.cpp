/*
 * Builds the common frame of the small editing dialogs. The constructor makes the two buttons and
 * a loose grid, the derived window fills the grid with addRow, and finish puts grid and buttons
 * into the dialog. finish therefore comes once, after the last addRow.
 */
#include "settings/Editors.h"

#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace lanxi::settings {

EditorWindow::EditorWindow(const char* objectName, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    // In a QDialog Enter would otherwise press an auto-default button; here it has to stay free
    // for moving between fields.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    m_grid = new QGridLayout;
}

void EditorWindow::addRow(const QString& label, QWidget* field, QWidget* after) {
    // Without a label column 0 stays blank and the field still sits in column 1, in line with the
    // others.
    if (!label.isEmpty()) m_grid->addWidget(new QLabel(label, this), m_rows, 0, Qt::AlignRight);
    m_grid->addWidget(field, m_rows, 1);
    if (after) m_grid->addWidget(after, m_rows, 2);
    ++m_rows;
}

void EditorWindow::finish() {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_grid);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    // The dialog keeps to the size its contents ask for and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DataEntry::install(this);
}

}  // namespace lanxi::settings
