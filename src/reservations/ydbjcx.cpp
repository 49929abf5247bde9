/*
 * Asks for a start and an end moment in a modal dialog. AskRange presets the boxes through
 * prepare, runs the dialog and returns m_range, which BitBtn1Click fills from the boxes. The
 * presets and the reading of the texts come from presetArrivalRange and readArrivalRange, so this
 * class only moves values between them and the controls.
 */
#include "reservations/ydbjcx.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"
#include "app/kit/Layouts.h"
#include "db/Formats.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::reservations {

TydbjcxForm::TydbjcxForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("ydbjcxForm"));
    setWindowTitle(QStringLiteral("指定预订时间范围"));
    DateEdit1 = named(new DateEdit, "DateEdit1");
    DateEdit2 = named(new DateEdit, "DateEdit2");
    MaskEdit1 = named(new QLineEdit, "MaskEdit1");
    MaskEdit2 = named(new QLineEdit, "MaskEdit2");
    for (QLineEdit* e : {MaskEdit1, MaskEdit2}) {
        // The mask admits digits only but not just real times: 25:70:00 can be typed and is turned
        // down when the boxes are read.
        e->setInputMask(QStringLiteral("99:99:99"));
        e->setMaximumWidth(90);
    }
    BitBtn1 = named(new QPushButton(QStringLiteral("确定")), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消")), "BitBtn2");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a box would
    // then press one of them.
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("起始时间：")), 0, 0, Qt::AlignRight);
    fields->addWidget(DateEdit1, 0, 1);
    fields->addWidget(MaskEdit1, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("终止时间：")), 1, 0, Qt::AlignRight);
    fields->addWidget(DateEdit2, 1, 1);
    fields->addWidget(MaskEdit2, 1, 2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addLayout(buttonRow({BitBtn1, BitBtn2}));
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, this, &TydbjcxForm::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

void TydbjcxForm::prepare() {
    // Drops the range of an earlier run, so that after a cancel range() does not still show the
    // old choice.
    m_range.reset();
    const ArrivalRangeForm f = presetArrivalRange(m_ctx.clock.now());
    // The preset comes as text while the date box takes a QDate, hence the parse with the format
    // the text was written in.
    DateEdit1->setDate(QDate::fromString(f.fromDate, fmt::date));
    MaskEdit1->setText(f.fromTime);
    DateEdit2->setDate(QDate::fromString(f.toDate, fmt::date));
    MaskEdit2->setText(f.toTime);
    DateEdit1->setFocus();
}

std::optional<std::pair<QDateTime, QDateTime>> TydbjcxForm::AskRange() {
    prepare();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return m_range;
}

void TydbjcxForm::BitBtn1Click() {
    m_range = readArrivalRange(m_ctx.prompter,
                               {DateEdit1->date().toString(fmt::date), MaskEdit1->text(),
                                DateEdit2->date().toString(fmt::date), MaskEdit2->text()});
    // With an unreadable box m_range is empty and the message has been shown; the dialog stays
    // open for a correction.
    if (m_range) accept();
}

}  // namespace lanxi::reservations
