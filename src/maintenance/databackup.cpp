/*
 * Lets the user choose a folder, see the backups already there and write a new one. OpenBackup
 * fills in the default folder and lists it before the dialog blocks in exec; choosing another
 * folder lists again. The path in Edit1 is the shared state: both the listing and the backup read
 * it at the moment they run. The writing itself is done by Backup, whose result decides whether
 * the dialog closes.
 */
#include "maintenance/databackup.h"

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/selectdirecory.h"

#include "db/Formats.h"
#include "maintenance/ScheduledBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lanxi::maintenance {

// Only builds the widgets; the path and the list stay empty until OpenBackup. scheduledFolder is a
// public field that is empty at first, so it has to be set before OpenBackup for its backups to
// appear in the first list.
TbackupForm::TbackupForm(const Context& ctx, const QString& programDir, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_programDir(programDir) {
    setObjectName(QStringLiteral("backupForm"));
    setWindowTitle(QStringLiteral("数据备份"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(360);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("备份路径"), Edit1);
    BitBtn1 = named(new QPushButton(QStringLiteral("备份"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("选择路径"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn3");
    ListView1 = named(new QTableWidget(0, 4, this), "ListView1");
    ListView1->setHorizontalHeaderLabels({QStringLiteral("备份文件"), QStringLiteral("大小"),
                                          QStringLiteral("备份时间"), QStringLiteral("校验")});
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->verticalHeader()->hide();
    ListView1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ListView1->setColumnWidth(2, 150);
    ListView1->setMinimumSize(560, 180);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("已有备份："), this));
    layout->addWidget(ListView1);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2, BitBtn3}));
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // A child of this dialog, deleted with it and reused for each choice of folder.
    selctdirectoryForm = new TselctdirectoryForm(this);
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TbackupForm::BackupClick));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ChooseFolderClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

void TbackupForm::OpenBackup() {
    Edit1->setText(defaultBackupFolder(m_programDir));
    ListBackups();
    exec();
}

// Rebuilds the whole table on each call; setItem hands the new cell to the table, which deletes
// the one it replaces.
void TbackupForm::ListBackups() {
    QVector<BackupInfo> all = listBackups(Edit1->text().trimmed());
    // Compares absolute paths, so "/data/backup/" and "/data/backup" count as one folder and its
    // backups are not listed twice.
    if (!scheduledFolder.isEmpty() &&
        QDir(scheduledFolder).absolutePath() != QDir(Edit1->text().trimmed()).absolutePath())
        all += listBackups(scheduledFolder);
    ListView1->setRowCount(int(all.size()));
    for (int r = 0; r < all.size(); ++r) {
        const BackupInfo& b = all[r];
        // Bytes to MB of 1024 × 1024 with one decimal: 5767168 bytes are shown as "5.5 MB".
        const QString size =
            QStringLiteral("%1 MB").arg(double(b.bytes) / (1024.0 * 1024.0), 0, 'f', 1);
        const QStringList cells = {QDir::toNativeSeparators(b.file), size,
                                   formatDateTime(b.written), b.check};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 1) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ListView1->setItem(r, c, item);
        }
    }
}

// The guard keeps the button disabled until this method returns, by whichever path, so a second
// click cannot start another backup meanwhile. After a failure the dialog stays open with the path
// kept, ready for another try.
void TbackupForm::BackupClick() {
    const DisabledWhile writing(BitBtn1);
    const Signer by = signerOf(m_ctx);
    if (Backup(m_ctx.db(), m_ctx.prompter, Edit1->text(), by)) accept();
}

void TbackupForm::ChooseFolderClick() {
    const QString folder = selctdirectoryForm->choose(Edit1->text());
    // An empty answer means no folder was chosen; path and list stay as they were.
    if (!folder.isEmpty()) {
        Edit1->setText(folder);
        ListBackups();
    }
}

}  // namespace lanxi::maintenance
