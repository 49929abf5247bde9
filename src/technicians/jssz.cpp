/*
 * Enters a new technician or edits an existing one. load copies a TechnicianEntry into the fields
 * and remembers whether it is new; BitBtn1Click gathers the fields into an entry again and hands
 * it to SaveTechnician. showEdit reads the stored entry by its number and passes it to the
 * inherited showEntry.
 */
#include "technicians/jssz.h"

#include "app/kit/Layouts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace lanxi::technicians {

TjsszForm::TjsszForm(const Context& ctx, QWidget* parent)
    : EntryEditor(ctx, parent, "jsszForm", QStringLiteral("技师设置")) {
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    Edit3 = named(new QLineEdit(this), "Edit3");
    Edit4 = named(new QLineEdit(this), "Edit4");
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setFixedHeight(70);
    ComboBox1->addItems(sexes);
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit4)})
        w->setMinimumWidth(220);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("编号："), Edit1);
    form->addRow(QStringLiteral("姓名："), Edit2);
    form->addRow(QStringLiteral("性别："), ComboBox1);
    form->addRow(QStringLiteral("技师类型："), ComboBox2);
    form->addRow(QStringLiteral("联系方式："), Edit3);
    form->addRow(QStringLiteral("身份证号："), Edit4);
    form->addRow(QStringLiteral("描述："), Memo1);
    finish(form);
}

void TjsszForm::load(const TechnicianEntry& e) {
    m_isNew = e.isNew;
    // Refilled on each load, so types added since the last opening can be chosen; clearing first
    // prevents duplicates.
    ComboBox2->clear();
    ComboBox2->addItems(technicianTypes(m_ctx));
    Edit1->setText(e.number);
    // The number identifies the technician, so it can be typed only for a new entry.
    Edit1->setReadOnly(!e.isNew);
    Edit2->setText(e.name);
    // findText returns -1 for text not in the list; max turns that into 0, so the first entry is
    // shown instead of a blank box.
    ComboBox1->setCurrentIndex(std::max(0, int(ComboBox1->findText(e.sex))));
    ComboBox2->setCurrentIndex(std::max(0, int(ComboBox2->findText(e.type))));
    Edit3->setText(e.contact);
    Edit4->setText(e.identity);
    Memo1->setPlainText(e.description);
    (e.isNew ? Edit1 : Edit2)->setFocus();
}

bool TjsszForm::showEdit(const QString& number) {
    return showEntry(readTechnician(m_ctx, number));
}

bool TjsszForm::BitBtn1Click() {
    // The values are positional and must keep the member order of TechnicianEntry, beginning with
    // the flag that load remembered.
    if (!SaveTechnician(m_ctx, {m_isNew, Edit1->text(), Edit2->text(), ComboBox1->currentText(),
                                ComboBox2->currentText(), Edit3->text(), Edit4->text(),
                                Memo1->toPlainText()})) {
        Edit1->setFocus();
        return false;
    }
    closeSaved(m_ctx.dm.ADODS_js);
    return true;
}

}  // namespace lanxi::technicians
