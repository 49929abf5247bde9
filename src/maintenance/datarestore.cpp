/*
 * Lets the operator pick a backup and restore it. Opening the dialog proposes the newest backup of
 * the default folder, the operator may type or choose another, and the restore button hands the
 * path to Restore with the signer, the other stations and the reopen steps. The path field is all
 * that the handlers share. The owner sets the public hooks before opening; otherStations, restored
 * and progress may stay unset.
 */
#include "maintenance/datarestore.h"
#include "maintenance/ysgc.h"

#include <optional>

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/DataEntry.h"
#include "app/kit/FilePicker.h"
#include "app/kit/Layouts.h"
#include "maintenance/databackupLogic.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TrestoreForm::TrestoreForm(const Context& ctx, FilePicker& picker, const QString& programDir,
                           QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_picker(picker), m_programDir(programDir) {
    setObjectName(QStringLiteral("restoreForm"));
    setWindowTitle(QStringLiteral("数据恢复"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setMinimumWidth(360);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("还原文件"), Edit1);
    BitBtn1 = named(new QPushButton(QStringLiteral("恢复"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("选择文件"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn3");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2, BitBtn3}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TrestoreForm::RestoreClick));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ChooseFileClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

// Each opening overwrites the path left from the last one. Without a *.qvb in the folder the field
// is empty, and a click on restore is then refused.
void TrestoreForm::OpenRestore() {
    // The newest backup of the backup folder, when there is one.
    Edit1->setText(newestBackup(defaultBackupFolder(m_programDir)));
    exec();
}

void TrestoreForm::RestoreClick() {
    // Restore checks the same again; asking here first puts the cursor back into the field and
    // shows no panel for a bad path.
    if (!restorableFile(m_ctx.prompter, Edit1->text())) {
        Edit1->setFocus();
        return;
    }
    bool ok;
    {
        // Both guards end with this block, before the dialog closes and restored() runs.
        const DisabledWhile writing(BitBtn1);
        const QStringList others = otherStations ? otherStations() : QStringList();
        const Signer by = signerOf(m_ctx);
        std::optional<ProgressShown> shown;
        // With other stations at work Restore refuses straight away, so the panel is left out.
        if (progress && others.isEmpty())
            shown.emplace(*progress, QStringLiteral("数据恢复"),
                          QStringLiteral("正在恢复，请稍候......"));
        ok = Restore(m_ctx.db(), m_ctx.prompter, Edit1->text(), others, reopen, by);
    }
    if (ok) {
        accept();
        if (restored) restored();
    }
}

void TrestoreForm::ChooseFileClick() {
    const QString file =
        m_picker.openFile(this, QStringLiteral("数据恢复"), defaultBackupFolder(m_programDir),
                          QStringLiteral("*.qvb (*.qvb)"));
    // An empty answer means nothing was chosen, and the path already in the field stays.
    if (!file.isEmpty()) Edit1->setText(file);
}

}  // namespace lanxi::maintenance
