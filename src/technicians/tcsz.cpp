/*
 * Edits the commission rules of one goods item through a working list that becomes permanent only
 * on confirm. prepare loads the item and copies its rules into the list, the add and delete
 * buttons change that list and requery the grid, and BitBtn1Click has SaveRules write it back. The
 * grid's dataset belongs to the data module, not to the window, so prepare reopens it for each
 * item and done closes it.
 */
#include "technicians/tcsz.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"
#include "db/Money.h"
#include "technicians/fwbc.h"
#include "technicians/jsszLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace lanxi::technicians {

TtcszForm::TtcszForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("tcszForm"));
    setWindowTitle(QStringLiteral("提成设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    Label1 = named(new QLabel(this), "Label1");
    Label2 = named(new QLabel(this), "Label2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    // Digits and a point only.
    for (QLineEdit* e : {Edit1, Edit2})
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    // Both radio buttons have the dialog as parent, so Qt makes them exclusive: checking one
    // clears the other, and reading RadioButton2 alone is enough to tell the kind of rule.
    RadioButton1 =
        named(new QRadioButton(QStringLiteral("按固定金额计算提成"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("按比例计算提成"), this), "RadioButton2");
    CheckBox1 =
        named(new QCheckBox(QStringLiteral("此项设置作用于所有同类商品"), this), "CheckBox1");
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("添加"));
    SpeedButton2 = named(new QToolButton(this), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("删除"));
    DBGrid1 = named(new DbGrid(this), "DBGrid1");
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(&m_ctx.dm.ADODS_tmptcsz);
    DBGrid1->setMinimumSize(420, 180);
    confirmButtons(this, BitBtn1, BitBtn2);

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RadioButton1);
    kinds->addWidget(RadioButton2);
    kinds->addWidget(new QLabel(QStringLiteral("（0.1即按项目单价提成10%）"), this));
    kinds->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("项目名称："), Label1);
    form->addRow(QStringLiteral("单位价格："), Label2);
    form->addRow(QStringLiteral("技师类型："), ComboBox1);
    form->addRow(QStringLiteral("轮单提成："), Edit1);
    form->addRow(QStringLiteral("点单提成："), Edit2);
    form->addRow(QString(), kinds);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(SpeedButton1);
    listButtons->addWidget(SpeedButton2);
    listButtons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(listButtons);
    layout->addWidget(DBGrid1);
    layout->addWidget(CheckBox1);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    DataEntry::install(this);

    connect(SpeedButton1, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { SpeedButton2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

bool TtcszForm::prepare(const QString& itemCode) {
    // The item is read before anything is touched, so an unknown code leaves the fields, the list
    // and m_item as they were.
    const std::optional<RuleItem> item = readRuleItem(m_ctx, itemCode);
    if (!item) return false;
    m_item = *item;
    Label1->setText(item->name);
    Label2->setText(formatMoney(item->price));
    ComboBox1->clear();
    ComboBox1->addItems(technicianTypes(m_ctx));
    Edit1->setText(QStringLiteral("0.00"));
    Edit2->setText(QStringLiteral("0.00"));
    RadioButton1->setChecked(true);
    // Ticked on each opening: unless the operator clears it, a confirm replaces the rules of the
    // item's whole category, not just this item's.
    CheckBox1->setChecked(true);
    Dataset& list = m_ctx.dm.ADODS_tmptcsz;
    // The list is closed while its rows are replaced and opened afterwards, so the grid reads the
    // new item's rules and not rows kept from the previous one.
    list.close();
    LoadItemRules(m_ctx, itemCode);
    list.open();
    ComboBox1->setFocus();
    return true;
}

bool TtcszForm::showForItem(const QString& itemCode) {
    if (!prepare(itemCode)) return false;
    return exec() == QDialog::Accepted;
}

bool TtcszForm::SpeedButton1Click() {
    // RadioButton2 selects a share of the price, where 0.1 means 10%; otherwise the rates are
    // fixed amounts.
    const RuleField bad = AddRule(m_ctx, ComboBox1->currentText(), Edit1->text(), Edit2->text(),
                                  RadioButton2->isChecked());
    if (bad == RuleField::Type) ComboBox1->setFocus();
    if (bad == RuleField::Rotation) Edit1->setFocus();
    if (bad == RuleField::Request) Edit2->setFocus();
    // A refused entry has changed nothing in the list, so the requery is skipped and the typed
    // values stay for correction.
    if (bad != RuleField::None) return false;
    m_ctx.dm.ADODS_tmptcsz.requery();
    return true;
}

void TtcszForm::SpeedButton2Click() {
    Dataset& list = m_ctx.dm.ADODS_tmptcsz;
    // Without a current row there is no _seq to delete by.
    if (!list.isOpen() || list.isEmpty() || list.recNo() < 0) return;
    DeleteRule(m_ctx, list.integer(QStringLiteral("_seq")));
    list.requery();
}

bool TtcszForm::BitBtn1Click() {
    // m_item is what prepare read, so the code and category saved are those from the time of
    // opening. When SaveRules returns false, the window stays open with the list intact.
    if (!SaveRules(m_ctx, m_item, CheckBox1->isChecked())) return false;
    accept();
    return true;
}

// accept, reject and closing the window all pass through done in QDialog, which makes this the one
// place to close the dataset.
void TtcszForm::done(int result) {
    m_ctx.dm.ADODS_tmptcsz.close();
    QDialog::done(result);
}

}  // namespace lanxi::technicians
