/*
 * Builds the registration dialog and moves values between its widgets and a ReservationForm,
 * leaving the rules, queries and storage to TyddjLogic. Each opening first asks the logic for a
 * starting form, then fill() puts it into the widgets, and only then does exec() show the window.
 * That order matters, because fill() asks the logic whether the reservation is new. Confirming
 * reads the widgets back and has the logic save them; the dialog then closes, or stays open with
 * the focus on the box the logic names.
 */
#include "reservations/yddj.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "db/Formats.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lanxi::reservations {

namespace {

// The mask admits digits but does not limit their range, so 99:99:99 can be typed; whether the
// text is a time is decided when the logic checks the form.
QLineEdit* timeBox(const char* name) {
    auto* e = named(new QLineEdit, name);
    e->setInputMask(QStringLiteral("99:99:99"));
    e->setMaximumWidth(90);
    return e;
}

// Text that does not parse as fmt::date, an empty one included, shows as today, so the box is not
// handed an invalid date.
void setDate(DateEdit* edit, const QString& text, const QDate& today) {
    const QDate d = QDate::fromString(text, fmt::date);
    edit->setDate(d.isValid() ? d : today);
}

}  // namespace

TyddjForm::TyddjForm(const Context& ctx, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_logic(ctx) {
    setObjectName(QStringLiteral("yddjForm"));
    setWindowTitle(QStringLiteral("预订登记"));

    Edit1 = named(new QLineEdit, "Edit1");
    Edit2 = named(new QLineEdit, "Edit2");
    ComboBox1 = named(new QComboBox, "ComboBox1");
    ComboBox2 = named(new DropDownBox, "ComboBox2");
    // The casts give the list one element type; without them the two pointer types could not be
    // deduced into one list.
    for (QComboBox* c : {static_cast<QComboBox*>(ComboBox1), static_cast<QComboBox*>(ComboBox2)})
        c->setMinimumWidth(140);
    DateEdit1 = named(new DateEdit, "DateEdit1");
    MaskEdit1 = timeBox("MaskEdit1");
    DateEdit2 = named(new DateEdit, "DateEdit2");
    MaskEdit2 = timeBox("MaskEdit2");
    Edit3 = named(new QLineEdit, "Edit3");
    CheckBox1 = named(new QCheckBox(QStringLiteral("到达预订时间是否自动取消")), "CheckBox1");
    RadioButton1 = named(new QRadioButton(QStringLiteral("预订中")), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("预订取消")), "RadioButton2");
    BitBtn1 = named(new QPushButton(QStringLiteral("确定")), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消")), "BitBtn2");
    // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise press one of
    // them and save too early.
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    int row = 0;
    // Adds one labelled row, with an optional second widget in the same cell, and advances row,
    // from which the check box and state rows below carry on.
    auto line = [&](const char* title, QWidget* a, QWidget* b = nullptr) {
        fields->addWidget(new QLabel(QString::fromUtf8(title)), row, 0, Qt::AlignRight);
        if (b) {
            auto* pair = new QHBoxLayout;
            pair->addWidget(a, 1);
            pair->addWidget(b);
            fields->addLayout(pair, row, 1);
        } else {
            fields->addWidget(a, row, 1);
        }
        ++row;
    };
    line("宾客姓名：", Edit1);
    line("联系电话：", Edit2);
    line("预订规格：", ComboBox1);
    line("包间编号：", ComboBox2);
    line("预抵时间：", DateEdit1, MaskEdit1);
    line("保留时间：", DateEdit2, MaskEdit2);
    line("备    注：", Edit3);
    fields->addWidget(CheckBox1, row++, 1);
    auto* states = new QHBoxLayout;
    states->addWidget(RadioButton1);
    states->addWidget(RadioButton2);
    states->addStretch();
    fields->addLayout(states, row++, 1);

    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addLayout(buttonRow({BitBtn1, BitBtn2}));

    // Another type reloads the numbers with an empty selection, so a number of the former type
    // does not stay chosen.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this,
            shieldedSlot(m_ctx.prompter, [this] { loadNumbers(QString()); }));
    ComboBox2->beforeDropDown = [this] {
        return guarded(m_ctx.prompter, false, [this] { return ComboBox2DropDown(); });
    };
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TyddjForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
    resize(420, 360);
}

// Adding items to an empty combo box selects the first by itself, so the index is set explicitly
// afterwards. A number not in the type's list gives -1 and leaves the box blank; without a type
// the list stays empty.
void TyddjForm::loadNumbers(const QString& select) {
    const QSignalBlocker block(ComboBox2);
    ComboBox2->clear();
    if (!ComboBox1->currentText().isEmpty())
        ComboBox2->addItems(m_logic.numbersOf(ComboBox1->currentText()));
    ComboBox2->setCurrentIndex(ComboBox2->findText(select));
}

bool TyddjForm::ComboBox2DropDown() {
    if (!m_logic.mayListNumbers(ComboBox1->currentText())) {
        ComboBox1->setFocus();
        return false;
    }
    // Read again at each drop-down to pick up changed numbers; the current choice survives if it
    // is still listed.
    loadNumbers(ComboBox2->currentText());
    return true;
}

void TyddjForm::fill(const ReservationForm& f) {
    {
        // Blocked so that refilling the types does not start the handler that loads numbers with
        // no selection; the one load needed, with the form's number, follows below.
        const QSignalBlocker block(ComboBox1);
        ComboBox1->clear();
        ComboBox1->addItems(m_logic.types());
        ComboBox1->setCurrentIndex(ComboBox1->findText(f.type));
    }
    loadNumbers(f.number);
    Edit1->setText(f.guest);
    Edit2->setText(f.phone);
    Edit3->setText(f.remark);
    setDate(DateEdit1, f.arrivalDate, m_ctx.clock.today());
    MaskEdit1->setText(f.arrivalTime);
    setDate(DateEdit2, f.holdDate, m_ctx.clock.today());
    MaskEdit2->setText(f.holdTime);
    CheckBox1->setChecked(f.autoCancel);
    (f.active ? RadioButton1 : RadioButton2)->setChecked(true);
    // A new reservation has no state to choose, so the radio buttons appear only for a change.
    RadioButton1->setVisible(!m_logic.isNew());
    RadioButton2->setVisible(!m_logic.isNew());
    Edit1->setFocus();
}

ReservationForm TyddjForm::readControls() const {
    ReservationForm f;
    f.guest = Edit1->text();
    f.phone = Edit2->text();
    f.type = ComboBox1->currentText();
    f.number = ComboBox2->currentText();
    f.arrivalDate = DateEdit1->date().toString(fmt::date);
    f.arrivalTime = MaskEdit1->text();
    f.holdDate = DateEdit2->date().toString(fmt::date);
    f.holdTime = MaskEdit2->text();
    f.remark = Edit3->text();
    f.autoCancel = CheckBox1->isChecked();
    // Whatever the hidden radio buttons hold, a new reservation is read as active.
    f.active = m_logic.isNew() || RadioButton1->isChecked();
    return f;
}

void TyddjForm::prepareNew() {
    fill(m_logic.startNew());
}

bool TyddjForm::prepareEdit() {
    const std::optional<ReservationForm> f = m_logic.startEdit(m_ctx.dm.ADODS_ydbj);
    if (!f) return false;
    fill(*f);
    return true;
}

// On a refusal the widgets keep their earlier contents, so the caller must not show the window.
bool TyddjForm::prepareFromBoard(const QString& nature, const QString& caption) {
    const std::optional<ReservationForm> f = m_logic.startFromBoard(nature, caption);
    if (!f) return false;
    fill(*f);
    return true;
}

void TyddjForm::prepareEntry(const QString& type, const QString& number) {
    fill(m_logic.startFor(type, number));
}

bool TyddjForm::AddReservation() {
    prepareNew();
    return exec() == QDialog::Accepted;
}

bool TyddjForm::EditReservation() {
    return prepareEdit() && exec() == QDialog::Accepted;
}

bool TyddjForm::ReserveFromBoard(const QString& nature, const QString& caption) {
    return prepareFromBoard(nature, caption) && exec() == QDialog::Accepted;
}

bool TyddjForm::ReserveEntry(const QString& type, const QString& number) {
    prepareEntry(type, number);
    return exec() == QDialog::Accepted;
}

void TyddjForm::BitBtn1Click() {
    ReservationForm f = readControls();
    const bool saved = m_logic.save(f);
    // The logic may have replaced a blank name or telephone in f, so the boxes are brought into
    // line even when the save was refused.
    Edit1->setText(f.guest);
    Edit2->setText(f.phone);
    if (saved) {
        accept();
        return;
    }
    switch (m_logic.focus()) {
        case ReservationField::Type:
            ComboBox1->setFocus();
            break;
        case ReservationField::Number:
            ComboBox2->setFocus();
            break;
        case ReservationField::ArrivalTime:
            MaskEdit1->setFocus();
            break;
        case ReservationField::HoldTime:
            MaskEdit2->setFocus();
            break;
        // Some refusals belong to no box, such as a reservation changed elsewhere; the focus then
        // stays where it is.
        case ReservationField::None:
            break;
    }
}

}  // namespace lanxi::reservations
