/*
 * Explains the compaction and starts it with one button. The click hands the database, the reopen
 * steps and the signer to Compact while the progress panel is up, and the dialog closes only if
 * that succeeds. The owner fills in reopen before the dialog is opened.
 */
#include "maintenance/sjys.h"

#include "app/Action.h"
#include "app/kit/Busy.h"
#include "app/kit/Layouts.h"
#include "maintenance/sjysLogic.h"
#include "maintenance/ysgc.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::maintenance {

TsjysForm::TsjysForm(const Context& ctx, TysgcForm& progress, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_progress(progress) {
    setObjectName(QStringLiteral("sjysForm"));
    setWindowTitle(QStringLiteral("数据压缩"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringList{
        QStringLiteral("    "), QStringLiteral("    随着输入数据的增多，数据库文件"),
        QStringLiteral("自然会相应加大。本系统具有数据压缩"),
        QStringLiteral("功能，以便于更快地搜索数据。用户在"),
        QStringLiteral("使用本功能前必须关闭主窗口以外的其"), QStringLiteral("它所有窗口。")}
                            .join(QLatin1Char('\n')));
    Memo1->setFixedSize(320, 150);
    BitBtn1 = named(new QPushButton(QStringLiteral("开始压缩"), this), "BitBtn1");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttonRow({BitBtn1}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TsjysForm::CompactClick));
}

void TsjysForm::CompactClick() {
    const Signer by = signerOf(m_ctx);
    bool ok;
    {
        // The button and the panel are both released at the end of this block, the panel first,
        // before the dialog closes. Unlike in the clean-up, the panel stays up for the whole call,
        // so a message told by Compact appears while it is shown.
        const DisabledWhile writing(BitBtn1);
        const ProgressShown shown(m_progress, QStringLiteral("压缩数据"),
                                  QStringLiteral("正在压缩，请稍候......"));
        ok = Compact(m_ctx.db(), m_ctx.prompter, reopen, by);
    }
    // After a failure the dialog stays open and the button can be clicked again.
    if (ok) accept();
}

}  // namespace lanxi::maintenance
