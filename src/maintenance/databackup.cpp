#include "maintenance/databackup.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/selectdirecory.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::maintenance {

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
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2, BitBtn3}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    selctdirectoryForm = new TselctdirectoryForm(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BackupClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { ChooseFolderClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

void TbackupForm::OpenBackup() {
    Edit1->setText(defaultBackupFolder(m_programDir));
    exec();
}

bool TbackupForm::BackupClick() {
    BitBtn1->setEnabled(false);
    const bool ok = guarded(m_ctx.prompter, false,
                            [&] { return Backup(m_ctx.db(), m_ctx.prompter, Edit1->text()); });
    BitBtn1->setEnabled(true);
    if (ok) accept();
    return ok;
}

void TbackupForm::ChooseFolderClick() {
    const QString folder = selctdirectoryForm->choose(Edit1->text());
    if (!folder.isEmpty()) Edit1->setText(folder);
}

}  // namespace lanxi::maintenance
