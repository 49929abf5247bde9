/*
 * Edits the shift and service hours of one technician in a modal dialog. showFor fills the fields
 * through prepare and then opens the window; picking a shift overwrites both times with that
 * shift's hours, and confirming passes the fields to AssignShift, whose answer decides whether the
 * window closes. The technician remembered by prepare is the one saved, so prepare must succeed
 * before a confirm.
 */
#include "technicians/jspb.h"

#include "technicians/fwbc.h"

#include "app/Action.h"
#include "app/kit/Layouts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace lanxi::technicians {

TjspbForm::TjspbForm(const Context& ctx, QWidget* parent)
    : EditorFrame(ctx, parent, "jspbForm", QStringLiteral("技师排班")) {
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->setMinimumWidth(160);
    MaskEdit1 = timeEdit(this, "MaskEdit1");
    MaskEdit2 = timeEdit(this, "MaskEdit2");
    QHBoxLayout* times = timeRange(this, MaskEdit1, QStringLiteral("至"), MaskEdit2);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("班次名称："), ComboBox1);
    form->addRow(QStringLiteral("服务时间："), times);
    finish(form);

    // activated fires on the operator's choice only, not on setCurrentIndex, so prepare can select
    // the stored shift without replacing the technician's own hours.
    connect(ComboBox1, &QComboBox::activated, this,
            shieldedSlot(m_ctx.prompter, [this] { ComboBox1Change(); }));
}

bool TjspbForm::prepare(const QString& technician) {
    const std::optional<ShiftAssignment> a = currentAssignment(m_ctx, technician);
    if (!a) return false;
    m_technician = technician;
    ComboBox1->clear();
    ComboBox1->addItems(shiftNames(m_ctx));
    // A shift missing from the list gives -1, which leaves the box without a selection while his
    // stored hours still show.
    ComboBox1->setCurrentIndex(ComboBox1->findText(a->shift));
    MaskEdit1->setText(a->start);
    MaskEdit2->setText(a->end);
    ComboBox1->setFocus();
    return true;
}

bool TjspbForm::showFor(const QString& technician) {
    if (!prepare(technician)) return false;
    return exec() == QDialog::Accepted;
}

void TjspbForm::ComboBox1Change() {
    if (const auto hours = shiftHours(m_ctx, ComboBox1->currentText())) {
        MaskEdit1->setText(hours->first);
        MaskEdit2->setText(hours->second);
    }
}

bool TjspbForm::BitBtn1Click() {
    const EntryField bad = AssignShift(
        m_ctx, {m_technician, ComboBox1->currentText(), MaskEdit1->text(), MaskEdit2->text()});
    if (bad != EntryField::None) {
        focusField(bad, ComboBox1, MaskEdit1, MaskEdit2);
        return false;
    }
    accept();
    return true;
}

}  // namespace lanxi::technicians
