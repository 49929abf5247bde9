#include "app/userinfo.h"

#include "app/kit/DataEntry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lanxi {

TuserinfoForm::TuserinfoForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("userinfoForm"));
    setWindowTitle(QStringLiteral("用户信息设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* box = new QGroupBox(QStringLiteral("本软件用户信息"), this);
    auto* form = new QFormLayout(box);
    // Pointers to the member pointers let one loop create each edit and store it in its member.
    // Both arrays must keep the same order: i = 3 creates Edit4 beside the postcode label.
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    const QString labels[] = {QStringLiteral("用户名称："), QStringLiteral("联系地址："),
                              QStringLiteral("联系电话："), QStringLiteral("邮政编码："),
                              QStringLiteral("Email：")};
    for (int i = 0; i < 5; ++i) {
        *edits[i] = new QLineEdit(box);
        (*edits[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        (*edits[i])->setMinimumWidth(260);
        form->addRow(labels[i], *edits[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DataEntry::install(this);
}

int TuserinfoForm::showInfo() {
    const VenueInfo info = readVenueInfo(m_ctx.dm);
    Edit1->setText(info.name);
    Edit2->setText(info.address);
    Edit3->setText(info.phone);
    Edit4->setText(info.postcode);
    Edit5->setText(info.email);
    // Open for reading to everyone; the super user alone changes it.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->setReadOnly(!mayEditVenueInfo(m_ctx));
    Edit1->setFocus();
    return exec();
}

void TuserinfoForm::done(int result) {
    // The braces fill VenueInfo by position, so the edits must follow its member order. The signal
    // goes out only after a successful save, when the session already holds the trimmed name; the
    // dialog closes either way.
    if (saveVenueInfo(m_ctx,
                      {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()}))
        emit venueChanged(m_ctx.session.venueName);
    QDialog::done(result);
}

}  // namespace lanxi
