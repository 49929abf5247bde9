/*
 * Lays out the shift editor and supplies the time fields, rows and buttons it shares with other
 * windows. load fills the fields from a new or stored shift; 确定 passes them to SaveShift, which
 * names the field to correct or reports None. A refusal keeps the window open with that field
 * focused, while a save refreshes the shift list and closes it.
 */
#include "technicians/fwbc.h"

#include "app/kit/Layouts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lanxi::technicians {

QLineEdit* timeEdit(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    // The mask admits digits but checks no range, so 99:99:99 can be typed; checkShiftTimes does
    // the range check.
    e->setInputMask(QStringLiteral("99:99:99"));
    e->setFixedWidth(90);
    return e;
}

void focusField(EntryField f, QWidget* name, QWidget* start, QWidget* end) {
    // None has no field of its own and falls to the name, as Name does.
    QWidget* w = f == EntryField::Start ? start : f == EntryField::End ? end : name;
    if (w) w->setFocus();
}

QHBoxLayout* timeRange(QWidget* parent, QLineEdit* start, const QString& between, QLineEdit* end) {
    auto* row = new QHBoxLayout;
    row->addWidget(start);
    row->addWidget(new QLabel(between, parent));
    row->addWidget(end);
    row->addStretch();
    return row;
}

void confirmButtons(QDialog* window, QPushButton*& ok, QPushButton*& cancel) {
    ok = named(new QPushButton(QStringLiteral("确定"), window), "BitBtn1");
    cancel = named(new QPushButton(QStringLiteral("取消"), window), "BitBtn2");
    // Without autoDefault, Enter in a field of the dialog does not press either button by itself.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, window, &QDialog::reject);
}

TfwbcForm::TfwbcForm(const Context& ctx, QWidget* parent)
    : EntryEditor(ctx, parent, "fwbcForm", QStringLiteral("服务班次")) {
    Edit1 = named(new QLineEdit(this), "Edit1");
    MaskEdit1 = timeEdit(this, "MaskEdit1");
    MaskEdit2 = timeEdit(this, "MaskEdit2");
    CheckBox1 = named(new QCheckBox(QStringLiteral("此班次不参与自动轮班"), this), "CheckBox1");

    QHBoxLayout* times = timeRange(this, MaskEdit1, QStringLiteral("到"), MaskEdit2);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("班次名称："), Edit1);
    form->addRow(QStringLiteral("服务时间："), times);
    form->addRow(QString(), CheckBox1);
    finish(form);
}

void TfwbcForm::load(const ShiftEntry& e) {
    m_isNew = e.isNew;
    Edit1->setText(e.name);
    // The name is the key SaveShift updates by, so a stored shift cannot be renamed here.
    Edit1->setReadOnly(!e.isNew);
    MaskEdit1->setText(e.start);
    MaskEdit2->setText(e.end);
    CheckBox1->setChecked(e.noRotation);
    (e.isNew ? static_cast<QWidget*>(Edit1) : MaskEdit1)->setFocus();
}

bool TfwbcForm::showEdit(const QString& shift) {
    // A shift deleted meanwhile reads as nullopt, and showEntry returns false without opening.
    return showEntry(readShift(m_ctx, shift));
}

bool TfwbcForm::BitBtn1Click() {
    const EntryField bad = SaveShift(m_ctx, {m_isNew, Edit1->text(), MaskEdit1->text(),
                                             MaskEdit2->text(), CheckBox1->isChecked()});
    if (bad != EntryField::None) {
        focusField(bad, Edit1, MaskEdit1, MaskEdit2);
        return false;
    }
    closeSaved(m_ctx.dm.ADODS_bc);
    return true;
}

}  // namespace lanxi::technicians
