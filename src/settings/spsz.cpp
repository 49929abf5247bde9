#include "settings/spsz.h"

#include "app/Action.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "db/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace lanxi::settings {

TsplbForm::TsplbForm(const Context& ctx, QWidget* parent)
    : EditorWindow("splbForm", QStringLiteral("商品类别设置"), parent), m_ctx(ctx) {
    Edit1 = named(new QLineEdit(this), "Edit1");
    RadioButton1 = named(new QRadioButton(QStringLiteral("需要服务生"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("不需要服务生"), this), "RadioButton2");
    addRow(QStringLiteral("商品类别："), Edit1);
    addRow(QString(), RadioButton1);
    addRow(QString(), RadioButton2);
    finish();
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

// Undoes what an earlier edit left: the name can be typed again, and the id returns to 0 so that
// BitBtn1Click does not pass an old key to saveCategory.
void TsplbForm::prepareNew() {
    Edit1->clear();
    Edit1->setReadOnly(false);
    // The two radio buttons exclude each other, so checking this one clears RadioButton1.
    RadioButton2->setChecked(true);
    m_new = true;
    m_id = 0;
}

// The name is shown but locked, which leaves only the service choice to change; the id is kept for
// BitBtn1Click.
void TsplbForm::prepareEdit(qint64 id, const QString& name, bool needsService) {
    Edit1->setText(name);
    Edit1->setReadOnly(true);
    (needsService ? RadioButton1 : RadioButton2)->setChecked(true);
    m_new = false;
    m_id = id;
}

bool TsplbForm::BitBtn1Click() {
    // After a refusal the window stays open with the entries as typed.
    if (!saveCategory(m_ctx, {m_id, Edit1->text(), RadioButton1->isChecked()}, m_new)) return false;
    accept();
    return true;
}

TspszForm::TspszForm(const Context& ctx, QWidget* parent)
    : EditorWindow("spszForm", QStringLiteral("商品项目设置"), parent), m_ctx(ctx) {
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    CurrencyEdit1 = named(new CurrencyEdit(this), "CurrencyEdit1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    CurrencyEdit2 = named(new CurrencyEdit(this), "CurrencyEdit2");
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    Edit4 = named(new QLineEdit(this), "Edit4");
    acceptNumberTyping(Edit4);
    CheckBox1 =
        named(new QCheckBox(QStringLiteral("允许进货(消费时自动减库存)"), this), "CheckBox1");
    CheckBox2 = named(new QCheckBox(QStringLiteral("允许兑换"), this), "CheckBox2");
    Edit5 = named(new QLineEdit(this), "Edit5");
    acceptNumberTyping(Edit5, 7);
    addRow(QStringLiteral("编码："), Edit1);
    addRow(QStringLiteral("名称："), Edit2);
    addRow(QStringLiteral("单位："), Edit3);
    addRow(QStringLiteral("单位成本："), CurrencyEdit1);
    addRow(QStringLiteral("计费方式："), ComboBox1);
    addRow(QStringLiteral("预设单价："), CurrencyEdit2);
    addRow(QStringLiteral("项目类别："), ComboBox2);
    addRow(QStringLiteral("当前库存："), Edit4);
    addRow(QString(), CheckBox1);
    addRow(QString(), CheckBox2);
    addRow(QStringLiteral("兑换积分："), Edit5);
    finish();
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        Edit5->setEnabled(on);
        if (!on) Edit5->setText(QStringLiteral("0"));
    });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

// Rebuilt at each prepare because tariffs and categories can change between two showings. An extra
// entry that prepareEdit added for one item disappears here too.
void TspszForm::fillLists() {
    ComboBox1->clear();
    ComboBox1->addItems(billingChoices(m_ctx));
    ComboBox2->clear();
    ComboBox2->addItems(categoryNames(m_ctx));
}

void TspszForm::prepareNew() {
    fillLists();
    // Entry 0 is the preset price, which billingChoices puts first. With no categories, ComboBox2
    // stays without a choice and saveGoodsItem refuses the empty text.
    ComboBox1->setCurrentIndex(0);
    ComboBox2->setCurrentIndex(0);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5}) e->clear();
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    Edit5->setEnabled(false);
    Edit1->setReadOnly(false);
    Edit4->setReadOnly(false);
    m_new = true;
}

// Reads the item before touching a box, so a missing item returns false and leaves the window as
// it was.
bool TspszForm::prepareEdit(const QString& itemCode) {
    const std::optional<GoodsItem> g = readGoodsItem(m_ctx, itemCode);
    if (!g) return false;
    fillLists();
    Edit1->setText(g->code);
    // A category that is not in the list gives -1 and a blank box; the save is then refused until
    // one is chosen.
    ComboBox2->setCurrentIndex(ComboBox2->findText(g->category));
    Edit2->setText(g->name);
    CurrencyEdit2->setValue(g->price);
    Edit4->setText(g->stock);
    CheckBox1->setChecked(g->tracked);
    Edit3->setText(g->unit);
    CheckBox2->setChecked(g->exchangeable);
    // Must come after CheckBox2 is set: unticking that box writes "0" here through its toggled
    // handler and would replace the stored points.
    Edit5->setText(g->points);
    Edit5->setEnabled(g->exchangeable);
    // An item can name a tariff that is not in the list. Adding it lets a save keep that billing;
    // otherwise findText gives -1, max turns it into 0 and the preset price would be selected.
    if (ComboBox1->findText(g->billing) < 0 && !g->billing.isEmpty())
        ComboBox1->addItem(g->billing);
    ComboBox1->setCurrentIndex(std::max(0, int(ComboBox1->findText(g->billing))));
    CurrencyEdit1->setValue(g->unitCost);
    Edit1->setReadOnly(true);
    // The stock is for display here, since saveGoodsItem does not write it for an existing item.
    Edit4->setReadOnly(true);
    m_new = false;
    return true;
}

bool TspszForm::BitBtn1Click() {
    if (!amountsReadable(m_ctx.prompter, {CurrencyEdit1, CurrencyEdit2})) return false;
    GoodsItem g;
    g.code = Edit1->text();
    g.category = ComboBox2->currentText();
    g.name = Edit2->text();
    g.unit = Edit3->text();
    g.unitCost = CurrencyEdit1->value();
    g.billing = ComboBox1->currentText();
    g.price = CurrencyEdit2->value();
    g.stock = Edit4->text();
    g.tracked = CheckBox1->isChecked();
    g.exchangeable = CheckBox2->isChecked();
    g.points = Edit5->text();
    if (!saveGoodsItem(m_ctx, g, m_new)) return false;
    accept();
    return true;
}

TspjthForm::TspjthForm(const Context& ctx, QWidget* parent)
    : EditorWindow("spjthForm", QStringLiteral("商品进退货"), parent), m_ctx(ctx) {
    RadioButton1 = named(new QRadioButton(QStringLiteral("商品进货"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("商品退货"), this), "RadioButton2");
    auto* kind = new QWidget(this);
    auto* kl = new QHBoxLayout(kind);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->addWidget(RadioButton1);
    kl->addWidget(RadioButton2);
    addRow(QString(), kind);
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* il = new QGridLayout(info);
    QLabel** values[] = {&code, &name, &cost, &price, &stock};
    const QString captions[] = {QStringLiteral("项目编码："), QStringLiteral("项目名称："),
                                QStringLiteral("单位成本："), QStringLiteral("预设单价："),
                                QStringLiteral("库存数量：")};
    for (int i = 0; i < 5; ++i) {
        il->addWidget(new QLabel(captions[i], info), i, 0, Qt::AlignRight);
        *values[i] = new QLabel(info);
        il->addWidget(*values[i], i, 1);
    }
    addRow(QString(), info);
    Label1 = named(new QLabel(QStringLiteral("进货数量："), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    acceptNumberTyping(Edit1);
    Edit2 = named(new QLineEdit(this), "Edit2");
    m_grid->addWidget(Label1, m_rows, 0, Qt::AlignRight);
    m_grid->addWidget(Edit1, m_rows++, 1);
    addRow(QStringLiteral("备注："), Edit2);
    finish();
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool receipt) {
        Label1->setText(receipt ? QStringLiteral("进货数量：") : QStringLiteral("退货数量："));
    });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

// Both checks come before the first change to a box. An item that cannot be read also gives false,
// without a message from here.
bool TspjthForm::prepare(const QString& itemCode) {
    if (!mayMoveStock(m_ctx, itemCode)) return false;
    const std::optional<GoodsItem> g = readGoodsItem(m_ctx, itemCode);
    if (!g) return false;
    m_code = itemCode;
    Edit1->clear();
    Edit2->clear();
    RadioButton1->setChecked(true);
    // Set explicitly because setChecked sends no toggled signal when the button was already
    // checked.
    Label1->setText(QStringLiteral("进货数量："));
    code->setText(g->code);
    name->setText(g->name);
    cost->setText(formatMoney(g->unitCost) + QStringLiteral("元"));
    price->setText(formatMoney(g->price) + QStringLiteral("元"));
    stock->setText(g->stock);
    return true;
}

bool TspjthForm::BitBtn1Click() {
    // The item comes from m_code as prepare stored it, and a checked RadioButton1 means a receipt.
    // The quantity goes on as text.
    if (!saveStockMovement(m_ctx,
                           {m_code, RadioButton1->isChecked(), Edit1->text(), Edit2->text()}))
        return false;
    accept();
    return true;
}

}  // namespace lanxi::settings
