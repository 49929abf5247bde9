/*
 * Edits one room or tag type in a window that prepareNew or prepareEdit has to fill first. Those
 * two set m_new and m_id, which the save button's handler passes on to saveRoomType with the field
 * contents. The check box decides whether the type has a tariff at all, and the tariff list
 * follows it.
 */
#include "settings/fjlx.h"

#include "app/Action.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "db/Codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace lanxi::settings {

TfjlxForm::TfjlxForm(const Context& ctx, QWidget* parent)
    : EditorWindow("fjlxForm", QStringLiteral("房间类型"), parent), m_ctx(ctx) {
    Edit1 = named(new QLineEdit(this), "Edit1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({code::natureTag, code::natureRoom});
    Edit2 = named(new QLineEdit(this), "Edit2");
    acceptNumberTyping(Edit2, 6);
    CurrencyEdit1 = named(new CurrencyEdit(this), "CurrencyEdit1");
    CurrencyEdit2 = named(new CurrencyEdit(this), "CurrencyEdit2");
    CurrencyEdit3 = named(new CurrencyEdit(this), "CurrencyEdit3");
    CheckBox1 = named(new QCheckBox(QStringLiteral("指定计费方式："), this), "CheckBox1");
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    addRow(QStringLiteral("项目名称："), Edit1);
    addRow(QStringLiteral("项目性质："), ComboBox1);
    addRow(QStringLiteral("容纳人数："), Edit2);
    addRow(QStringLiteral("最低消费："), CurrencyEdit1);
    addRow(QStringLiteral("全天房价："), CurrencyEdit2);
    addRow(QStringLiteral("超 员 费："), CurrencyEdit3, new QLabel(QStringLiteral("/人"), this));
    addRow(QString(), CheckBox1);
    addRow(QString(), ComboBox2);
    addRow(QString(),
           new QLabel(QStringLiteral("注：性质为包间的手牌只能作为消费\n项目添加，不能单独开单！"),
                      this));
    finish();
    // Ticking the box picks the first tariff, if there is one; unticking it leaves no selection.
    // toggled comes only when the state changes, so the prepare methods set the list's state
    // themselves.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        ComboBox2->setEnabled(on);
        ComboBox2->setCurrentIndex(on && ComboBox2->count() > 0 ? 0 : -1);
    });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

void TfjlxForm::prepareNew() {
    ComboBox2->clear();
    ComboBox2->addItems(tariffNames(m_ctx));
    Edit1->clear();
    Edit2->clear();
    ComboBox1->setCurrentIndex(0);
    CurrencyEdit1->setValue(0);
    CurrencyEdit2->setValue(0);
    CurrencyEdit3->setValue(0);
    CheckBox1->setChecked(false);
    // Filling an empty combo box selects its first entry, and setChecked(false) is silent on a box
    // already unticked, so the selection is removed explicitly.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setEnabled(false);
    Edit1->setReadOnly(false);
    ComboBox1->setEnabled(true);
    m_new = true;
    m_id = 0;
}

bool TfjlxForm::prepareEdit(qint64 id) {
    const std::optional<RoomType> t = readRoomType(m_ctx, id);
    if (!t) return false;
    ComboBox2->clear();
    ComboBox2->addItems(tariffNames(m_ctx));
    Edit1->setText(t->name);
    Edit2->setText(t->capacity);
    ComboBox1->setCurrentText(t->nature);
    CurrencyEdit1->setValue(t->minimum);
    CurrencyEdit2->setValue(t->dayPrice);
    CurrencyEdit3->setValue(t->extra);
    // This must come before the tariff is selected: the toggled handler would otherwise put the
    // list back to its first entry.
    CheckBox1->setChecked(!t->tariff.isEmpty());
    // A stored tariff missing from the list is added to it, so saving the type unchanged keeps
    // that tariff.
    if (!t->tariff.isEmpty() && ComboBox2->findText(t->tariff) < 0) ComboBox2->addItem(t->tariff);
    ComboBox2->setCurrentIndex(t->tariff.isEmpty() ? -1 : ComboBox2->findText(t->tariff));
    ComboBox2->setEnabled(!t->tariff.isEmpty());
    Edit1->setReadOnly(true);
    ComboBox1->setEnabled(false);
    m_new = false;
    m_id = id;
    return true;
}

bool TfjlxForm::BitBtn1Click() {
    if (!amountsReadable(m_ctx.prompter, {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3}))
        return false;
    // The values follow the field order of RoomType, where the tariff stands before the capacity,
    // unlike on screen. An unticked box yields an empty tariff.
    const RoomType t{m_id,
                     Edit1->text(),
                     ComboBox1->currentText(),
                     CheckBox1->isChecked() ? ComboBox2->currentText() : QString(),
                     Edit2->text(),
                     CurrencyEdit1->value(),
                     CurrencyEdit2->value(),
                     CurrencyEdit3->value()};
    if (!saveRoomType(m_ctx, t, m_new)) return false;
    accept();
    return true;
}

}  // namespace lanxi::settings
