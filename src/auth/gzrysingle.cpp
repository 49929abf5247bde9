/*
 * Modal dialog that collects a name and a password typed twice, and passes them to a RightsAdmin.
 * showFor() lends that object to the form for the length of one exec(), and AddOperator() turns
 * its answer into focus moves or a closed window. Whichever way the dialog ends, done() clears
 * both password fields.
 */
#include "auth/gzrysingle.h"
#include "app/kit/Layouts.h"

#include "app/kit/DataEntry.h"
#include "app/kit/Edits.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

TgzrysingleForm::TgzrysingleForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("gzrysingleForm"));
    setWindowTitle(QStringLiteral("操作人员设置"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(180);
    Edit2 = new PasswordEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new PasswordEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操作人员："), Edit1);
    form->addRow(QStringLiteral("操作密码："), Edit2);
    form->addRow(QStringLiteral("重复密码："), Edit3);

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = buttonRow({BitBtn1, BitBtn2});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { AddOperator(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    DataEntry::install(this);
}

void TgzrysingleForm::clearAll() {
    Edit1->clear();
    Edit2->wipe();
    Edit3->wipe();
}

int TgzrysingleForm::showFor(RightsAdmin& admin) {
    // The pointer is valid for this exec() alone; it is reset afterwards so that a later
    // AddOperator() returns false and doesn't reach an object that may be gone.
    m_admin = &admin;
    clearAll();
    Edit1->setFocus();
    const int result = exec();
    m_admin = nullptr;
    return result;
}

bool TgzrysingleForm::AddOperator() {
    if (!m_admin) return false;
    using R = RightsAdmin::AddResult;
    // The three texts go over as typed; the result decides which field the operator must correct,
    // and the window stays open except on Ok.
    switch (m_admin->addOperator(Edit1->text(), Edit2->text(), Edit3->text())) {
        case R::EmptyName:
            Edit1->setFocus();
            return false;
        case R::EmptyPassword:
            Edit2->setFocus();
            return false;
        case R::Duplicate:
            clearAll();
            Edit1->setFocus();
            return false;
        case R::Mismatch:
            // A mismatch doesn't tell which entry was mistyped, so both are emptied and the name
            // is kept.
            Edit2->wipe();
            Edit3->wipe();
            Edit2->setFocus();
            return false;
        case R::Failed:
            return false;
        case R::Ok:
            break;
    }
    accept();
    return true;
}

// accept() and reject() both end in done(), so the passwords are gone before exec() returns.
void TgzrysingleForm::done(int result) {
    Edit2->wipe();
    Edit3->wipe();
    QDialog::done(result);
}

}  // namespace lanxi
