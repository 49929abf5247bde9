/*
 * Runs the dialog that moves one consumption row to another tag, and builds its ticket. showFor
 * has the logic check the row, fill() puts it on screen with the possible targets, and the confirm
 * button validates the target, moves the row and prints if asked. The row as first read stays in
 * m_source, and both the move and the ticket work from it.
 */
#include "bills/xfzd.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"
#include "db/Formats.h"
#include "db/Money.h"
#include "report/ReceiptFromForm.h"
#include "report/ReportPreview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::bills {

TxfzdForm::TxfzdForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("xfzdForm"));
    setWindowTitle(QStringLiteral("消费转单"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto value = [this](const char* name) {
        auto* l = named(new QLabel(this), name);
        l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        return l;
    };
    Label4 = value("Label4");
    Label5 = value("Label5");
    Label6 = value("Label6");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setEditable(false);
    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("当前手牌："), Label4);
    form->addRow(QStringLiteral("转单项目："), Label5);
    form->addRow(QStringLiteral("转单金额："), Label6);
    form->addRow(QStringLiteral("目标手牌："), ComboBox1);
    auto* note = new QLabel(
        QStringLiteral("注：点击确定后此消费项目将从当前\n手牌转到目标手牌的帐单。"), this);
    note->setStyleSheet(QStringLiteral("color: #555555;"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    setMinimumWidth(320);

    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

// False covers a refused row as well as a cancelled window. The dialog is accepted only by
// BitBtn1Click after a successful move, so true means the row now belongs to the target.
bool TxfzdForm::showFor(qint64 itemId) {
    const std::optional<TransferSource> source = prepareTransfer(m_ctx, itemId);
    if (!source) return false;
    fill(*source);
    return exec() == QDialog::Accepted;
}

// The source is kept as a snapshot of the moment the window opened; TransferItem compares it with
// the database again before writing.
void TxfzdForm::fill(const TransferSource& source) {
    m_source = source;
    Label4->setText(source.tag);
    Label5->setText(source.name);
    Label6->setText(formatMoney(source.amount));
    ComboBox1->clear();
    ComboBox1->addItems(transferTargets(m_ctx));
    // A non-editable combo box selects its first entry when filled, which would preset a target
    // nobody chose. With index -1 the current text is empty, and targetAccepted refuses it until
    // the operator picks a tag.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setFocus();
}

// Checks the target before asking about the ticket, so the question does not appear for a choice
// that is refused anyway. On each refusal the window stays open with the focus back on the target
// list.
bool TxfzdForm::BitBtn1Click() {
    const QString target = ComboBox1->currentText();
    if (!targetAccepted(m_ctx, m_source, target)) {
        ComboBox1->setFocus();
        return false;
    }
    // Asked before the move, while no action is running and no bill is held; if the move then
    // fails, the answer is dropped.
    const bool ticket = m_ctx.prompter.question(xfzdText::askTicket);
    if (!TransferItem(m_ctx, m_source, target)) {
        ComboBox1->setFocus();
        return false;
    }
    // Comes after the move, because the ticket reads the row back from the database.
    if (ticket)
        printOrPreview(transferTicket(m_ctx, m_source, target), m_ctx.session.receipts,
                       parentWidget());
    accept();
    return true;
}

// Uses the general dataset ADODS_list, so whatever it held before is replaced. The source tag has
// to come from the snapshot: once moved, the row itself carries the target's tag.
ReportForm transferTicket(const Context& ctx, const TransferSource& source, const QString& target) {
    Dataset& row = ctx.dm.ADODS_list;
    // Filter and parameters left from an earlier use are cleared before the new statement is set,
    // or they could still apply to it.
    row.close();
    row.clearFilter();
    row.clearParams();
    row.setSql(
        QStringLiteral("SELECT [消费项目], [消费数量], [消费金额] FROM [顾客消费] WHERE "
                       "[编号]=:bh"));
    row.setParam(QStringLiteral("bh"), source.itemId);
    row.open();
    ReportForm f =
        ReportForm::receipt(QStringLiteral("xfzdreportForm"), QStringLiteral("消费转单"), row, 60);
    f.title = QStringLiteral("顾客转单");
    f.headingLines = {ReportLine(QStringLiteral("当前手牌：") + source.tag),
                      ReportLine(QStringLiteral("目标手牌：") + target)};
    f.columns = {ReportColumn::text(QStringLiteral("消费项目"), QStringLiteral("消费项目")),
                 ReportColumn::number(QStringLiteral("数量"), QStringLiteral("消费数量")),
                 ReportColumn::money(QStringLiteral("金额"), QStringLiteral("消费金额"))};
    f.showSummary = false;
    // mid(2) cuts the format string and not the finished text: a format starting with "yyyy" would
    // then print a two-digit year.
    f.footerLines = {
        ReportLine(QStringLiteral("打印时间：") + ctx.clock.now().toString(fmt::dateTime.mid(2)))};
    f.pageNumbers = false;
    return f;
}

}  // namespace lanxi::bills
