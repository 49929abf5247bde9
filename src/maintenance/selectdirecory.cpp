/*
 * Lets the user pick a folder from a tree fed by QFileSystemModel. choose() marks the start
 * folder, runs the dialog modally and turns the marked row back into a path. The choice is held
 * nowhere but in the view's current index, so selectFolder and selectedFolder are the two ends of
 * the same state.
 */
#include "maintenance/selectdirecory.h"

#include "app/kit/Layouts.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TselctdirectoryForm::TselctdirectoryForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("selctdirectoryForm"));
    setWindowTitle(QStringLiteral("硬盘备份路径选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_model = new QFileSystemModel(this);
    // AllDirs without a files flag keeps files out of the tree, and NoDotAndDotDot drops the "."
    // and ".." entries.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    DirectoryListBox1 = named(new QTreeView(this), "DirectoryListBox1");
    DirectoryListBox1->setModel(m_model);
    // Column 0 is the folder name; the model's further columns (size, type, date) say nothing
    // useful in a folder picker.
    for (int c = 1; c < m_model->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The home folder stands in when there is no desktop folder. Only the view is narrowed by
    // this: the model still resolves paths elsewhere on the disk.
    DirectoryListBox1->setRootIndex(
        m_model->index(QDir(desktop).exists() ? desktop : QDir::homePath()));
    auto* box = new QGroupBox(QStringLiteral("选择路径"), this);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(DirectoryListBox1);
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 460);
}

QString TselctdirectoryForm::selectedFolder() const {
    const QModelIndex i = DirectoryListBox1->currentIndex();
    return i.isValid() ? m_model->filePath(i) : QString();
}

void TselctdirectoryForm::selectFolder(const QString& path) {
    // A path the model cannot resolve gives an invalid index, and the current row then stays as it
    // was.
    const QModelIndex i = m_model->index(path);
    if (i.isValid()) {
        DirectoryListBox1->setCurrentIndex(i);
        DirectoryListBox1->scrollTo(i);
    }
}

QString TselctdirectoryForm::choose(const QString& start) {
    selectFolder(start);
    // With no current row, "确定" gives an empty string just as "取消" does, so a caller needs only
    // one test.
    return exec() == QDialog::Accepted ? selectedFolder() : QString();
}

}  // namespace lanxi::maintenance
