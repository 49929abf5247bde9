#include "settings/spfj.h"

#include "app/Action.h"
#include "app/kit/Layouts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include "app/kit/Edits.h"

namespace lanxi::settings {

TspfjForm::TspfjForm(const Context& ctx, QWidget* parent)
    : EditorWindow("spfjForm", QStringLiteral("增加手牌、房间"), parent), m_ctx(ctx) {
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setMinimumWidth(180);
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    addRow(QStringLiteral("所属项目："), ComboBox1);
    addRow(QStringLiteral("编号："), Edit1);
    addRow(QStringLiteral("所在区域："), Edit2);
    finish();
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

// Reads the type list again on each call, so types added since the last use appear. With no types
// the box stays without a selection, and savePlace refuses the resulting empty entry.
void TspfjForm::prepareNew() {
    ComboBox1->clear();
    ComboBox1->addItems(placeTypeEntries(m_ctx));
    ComboBox1->setCurrentIndex(0);
    Edit1->clear();
    Edit2->clear();
    m_new = true;
    m_id = 0;
}

void TspfjForm::prepareEdit(qint64 id, const QString& number, const QString& typeEntry,
                            const QString& area) {
    ComboBox1->clear();
    ComboBox1->addItems(placeTypeEntries(m_ctx));
    // findText gives -1 when the type is no longer in the list. That leaves nothing selected, so
    // the operator has to choose a type before the save can succeed.
    ComboBox1->setCurrentIndex(ComboBox1->findText(typeEntry));
    Edit1->setText(number);
    Edit2->setText(area);
    m_new = false;
    m_id = id;
}

bool TspfjForm::BitBtn1Click() {
    // The braces fill Place by position: id, number, typeEntry, area. The last three are all
    // strings, so reordering the struct would mix them up without a compile error.
    if (!savePlace(m_ctx, {m_id, Edit1->text(), ComboBox1->currentText(), Edit2->text()}, m_new))
        return false;
    accept();
    return true;
}

TplspfjForm::TplspfjForm(const Context& ctx, QWidget* parent)
    : EditorWindow("plspfjForm", QStringLiteral("批量增加手牌、房间"), parent), m_ctx(ctx) {
    auto digits = [this](const char* name) {
        auto* e = named(new QLineEdit(this), name);
        acceptNumberTyping(e, 9);
        return e;
    };
    Edit1 = digits("Edit1");
    Edit2 = digits("Edit2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    RadioButton1 = named(new QRadioButton(QStringLiteral("置前"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("置后"), this), "RadioButton2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setMinimumWidth(180);
    Edit4 = named(new QLineEdit(this), "Edit4");
    auto* range = new QWidget(this);
    auto* rl = new QHBoxLayout(range);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(Edit1);
    rl->addWidget(new QLabel(QStringLiteral("至"), range));
    rl->addWidget(Edit2);
    auto* marker = new QWidget(this);
    auto* ml = new QHBoxLayout(marker);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addWidget(Edit3);
    ml->addWidget(RadioButton1);
    ml->addWidget(RadioButton2);
    addRow(QStringLiteral("编号范围："), range);
    addRow(QStringLiteral("标记字符："), marker);
    addRow(QStringLiteral("所属项目："), ComboBox1);
    addRow(QStringLiteral("所在区域："), Edit4);
    finish();
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

void TplspfjForm::prepare() {
    ComboBox1->clear();
    ComboBox1->addItems(placeTypeEntries(m_ctx));
    ComboBox1->setCurrentIndex(0);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
    RadioButton1->setChecked(true);
}

bool TplspfjForm::BitBtn1Click() {
    // Filled by position as well, in the order from, to, marker, markerFirst, typeEntry, area.
    if (!saveSeries(m_ctx, {Edit1->text(), Edit2->text(), Edit3->text(), RadioButton1->isChecked(),
                            ComboBox1->currentText(), Edit4->text()}))
        return false;
    accept();
    return true;
}

}  // namespace lanxi::settings
