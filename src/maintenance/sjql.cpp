/*
 * Asks for the confirmation word and starts the clean-up. The click passes the typed word, the
 * backup folder, the current time and the signer to CleanUp, which does the checks, the backup and
 * the deleting, and calls back to show or hide the progress panel. On success cleaned() runs and
 * the dialog closes; after a refusal or failure it stays open with the typed word still there.
 */
#include "maintenance/sjql.h"

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"
#include "maintenance/databackupLogic.h"
#include "maintenance/sjqlLogic.h"
#include "maintenance/ysgc.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace lanxi::maintenance {

TsjqlForm::TsjqlForm(const Context& ctx, TysgcForm& progress, const QString& programDir,
                     QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_progress(progress), m_programDir(programDir) {
    setObjectName(QStringLiteral("sjqlForm"));
    setWindowTitle(QStringLiteral("数据清理"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringList{
        QStringLiteral("    "), QStringLiteral("    系统数据只能清理一次，请慎重使"),
        QStringLiteral("用本功能。本功能清除会员会员消费记"),
        QStringLiteral("录、充值记录、结帐记录、员工提成记"),
        QStringLiteral("录等信息，系统各项基本档案各项数据"),
        QStringLiteral("不在清理范围，继续保留。如需清除请"), QStringLiteral("用户自行删除。")}
                            .join(QLatin1Char('\n')));
    Memo1->setFixedSize(320, 170);
    Edit1 = named(new QLineEdit(this), "Edit1");
    auto* form = new QFormLayout;
    // The label shows the same constant that CleanUp compares with, so the prompt and the check
    // cannot drift apart.
    form->addRow(QStringLiteral("确认（输入“%1”）：").arg(cleanUpWord), Edit1);
    BitBtn1 = named(new QPushButton(QStringLiteral("开始清理"), this), "BitBtn1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(form);
    layout->addLayout(buttonRow({BitBtn1}));
    // The layout holds the dialog at its size hint, so the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TsjqlForm::CleanUpClick));
    DataEntry::install(this);
}

// The word is cleared so that it must be typed anew at each opening, not confirmed by what was
// left from the last one.
void TsjqlForm::OpenCleanUp() {
    Edit1->clear();
    Edit1->setFocus();
    exec();
}

void TsjqlForm::CleanUpClick() {
    bool ok;
    {
        const DisabledWhile writing(BitBtn1);
        // The panel only while the clean-up works: a refusal is told without it.
        std::optional<ProgressShown> shown;
        // CleanUp calls this with true after its checks and with false before it tells the
        // outcome, so the panel is gone when a message appears. If an exception leaves CleanUp in
        // between, the end of the block destroys shown and with it the panel.
        const auto busy = [&](bool on) {
            if (on)
                shown.emplace(m_progress, QStringLiteral("清理数据"),
                              QStringLiteral("正在清理，请稍候......"));
            else
                shown.reset();
        };
        const Signer by = signerOf(m_ctx);
        ok = CleanUp(m_ctx.db(), m_ctx.prompter, Edit1->text(), defaultBackupFolder(m_programDir),
                     m_ctx.clock.now(), by, busy);
    }
    // cleaned() runs while the dialog is still open, and only when the deletion went through.
    if (ok) {
        if (cleaned) cleaned();
        accept();
    }
}

}  // namespace lanxi::maintenance
