/*
 * Edits one hourly tariff: two opening bands with a fee each, then a price per unit with a
 * rounding rule and a cap. Both prepare methods fill the window through show, and the save handler
 * gathers the same fields into a Tariff for saveTariff. Minutes travel as text in both directions,
 * amounts as numbers. A tariff is found by its name, so the name can be typed only for a new one.
 */
#include "settings/jflx.h"

#include "app/Action.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

namespace lanxi::settings {

namespace {
// Builds a named box for up to five digits, so at most 99999 minutes. The pattern also allows an
// empty text, without which the last digit could not be deleted; the handler then puts a 1 there.
QLineEdit* minuteBox(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), e));
    e->setMaximumWidth(70);
    // A box that becomes empty or "0" reads "1" at once.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // textEdited comes from typing and not from setText, so the correction does not call this
        // handler again, and values loaded by show pass unchanged.
        const QString fixed = atLeastOneMinute(t);
        if (fixed != t) e->setText(fixed);
    });
    return e;
}
}  // namespace

TjflxForm::TjflxForm(const Context& ctx, QWidget* parent)
    : EditorWindow("jflxForm", QStringLiteral("包厢计费类型"), parent), m_ctx(ctx) {
    Edit1 = minuteBox(this, "Edit1");
    CurrencyEdit1 = named(new CurrencyEdit(this), "CurrencyEdit1");
    Edit2 = minuteBox(this, "Edit2");
    CurrencyEdit2 = named(new CurrencyEdit(this), "CurrencyEdit2");
    auto line = [this](const QString& n, QLineEdit* minutes, CurrencyEdit* fee) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(n + QStringLiteral(".开单点单后"), w));
        h->addWidget(minutes);
        h->addWidget(new QLabel(QStringLiteral("分钟内按"), w));
        h->addWidget(fee);
        h->addWidget(new QLabel(QStringLiteral("元收取"), w));
        return w;
    };
    addRow(QString(), line(QStringLiteral("1"), Edit1, CurrencyEdit1));
    addRow(QString(), line(QStringLiteral("2"), Edit2, CurrencyEdit2));
    GroupBox1 = named(new QGroupBox(this), "GroupBox1");
    auto* g = new QGridLayout(GroupBox1);
    Edit3 = named(new QLineEdit(GroupBox1), "Edit3");
    Edit4 = minuteBox(GroupBox1, "Edit4");
    CurrencyEdit3 = named(new CurrencyEdit(GroupBox1), "CurrencyEdit3");
    Edit5 = minuteBox(GroupBox1, "Edit5");
    CurrencyEdit4 = named(new CurrencyEdit(GroupBox1), "CurrencyEdit4");
    int r = 0;
    // The first entry spells out the tuple type; the bare braces after it cannot supply one. An
    // empty third text means no unit label behind the field.
    for (const auto& [label, field, after] :
         {std::tuple<QString, QWidget*, QString>{QStringLiteral("计费类型："), Edit3, {}},
          {QStringLiteral("计费单位："), Edit4, QStringLiteral("分钟")},
          {QStringLiteral("单位价格："), CurrencyEdit3, {}},
          {QStringLiteral("最小计费单位："), Edit5, QStringLiteral("分钟")},
          {QStringLiteral("最高消费："), CurrencyEdit4,
           QStringLiteral("元封顶（注：0元为不封顶）")}}) {
        g->addWidget(new QLabel(label, GroupBox1), r, 0, Qt::AlignRight);
        g->addWidget(field, r, 1);
        if (!after.isEmpty()) g->addWidget(new QLabel(after, GroupBox1), r, 2);
        ++r;
    }
    addRow(QString(), GroupBox1);
    auto* rule = new QGroupBox(QStringLiteral("不足一个计费单位的部分"), this);
    // Sharing one parent makes the two radio buttons exclusive, so checking one in show clears the
    // other.
    RadioButton1 =
        named(new QRadioButton(QStringLiteral("按最小计费单位计费"), rule), "RadioButton1");
    RadioButton2 =
        named(new QRadioButton(QStringLiteral("按一个计费单位计费"), rule), "RadioButton2");
    auto* rl = new QHBoxLayout(rule);
    rl->addWidget(RadioButton1);
    rl->addWidget(RadioButton2);
    addRow(QString(), rule);
    finish();
    // textChanged, unlike textEdited, also reports setText, so the title follows typing, the
    // correction to 1 and loaded values alike.
    for (QLineEdit* e : {Edit1, Edit2})
        connect(e, &QLineEdit::textChanged, this,
                [this] { GroupBox1->setTitle(tariffGroupTitle(Edit1->text(), Edit2->text())); });
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

void TjflxForm::show(const Tariff& t) {
    Edit1->setText(t.minutes1);
    CurrencyEdit1->setValue(t.fee1);
    Edit2->setText(t.minutes2);
    CurrencyEdit2->setValue(t.fee2);
    Edit3->setText(t.name);
    Edit4->setText(t.unit);
    CurrencyEdit3->setValue(t.unitPrice);
    Edit5->setText(t.slice);
    CurrencyEdit4->setValue(t.cap);
    (t.bySlice ? RadioButton1 : RadioButton2)->setChecked(true);
    // textChanged is silent when a box already held the same text, so the title is set here in any
    // case.
    GroupBox1->setTitle(tariffGroupTitle(t.minutes1, t.minutes2));
}

void TjflxForm::prepareNew() {
    // The defaults of Tariff give the blank window: 1 in the minute boxes, amounts of 0 and, as
    // bySlice is false, RadioButton2 checked.
    show(Tariff{});
    Edit3->setReadOnly(false);
    m_new = true;
}

bool TjflxForm::prepareEdit(const QString& name) {
    const std::optional<Tariff> t = readTariff(m_ctx, name);
    // The tariff is read before anything changes, so a failed lookup leaves the window as it was.
    if (!t) return false;
    show(*t);
    Edit3->setReadOnly(true);
    m_new = false;
    return true;
}

bool TjflxForm::BitBtn1Click() {
    if (!amountsReadable(m_ctx.prompter,
                         {CurrencyEdit1, CurrencyEdit2, CurrencyEdit3, CurrencyEdit4}))
        return false;
    Tariff t;
    t.name = Edit3->text();
    t.minutes1 = Edit1->text();
    t.fee1 = CurrencyEdit1->value();
    t.minutes2 = Edit2->text();
    t.fee2 = CurrencyEdit2->value();
    t.unit = Edit4->text();
    t.unitPrice = CurrencyEdit3->value();
    t.slice = Edit5->text();
    t.cap = CurrencyEdit4->value();
    t.bySlice = RadioButton1->isChecked();
    if (!saveTariff(m_ctx, t, m_new)) return false;
    accept();
    return true;
}

}  // namespace lanxi::settings
