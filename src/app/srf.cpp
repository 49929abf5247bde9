/*
 * Lets the operator pick one of the installed input methods and writes the choice to the ini file
 * named in the constructor. The list is filled once, during construction, and methods is not kept.
 * Confirming saves and then accepts; cancelling rejects and writes nothing. The choice is only
 * stored here, not applied, which is why the red note speaks of a restart.
 */
#include "app/srf.h"
#include "app/kit/Layouts.h"

#include "app/AppSettings.h"
#include "app/InputMethods.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

TsrfForm::TsrfForm(const InputMethods& methods, QString iniPath, QWidget* parent)
    : QDialog(parent), m_iniPath(std::move(iniPath)) {
    setObjectName(QStringLiteral("srfForm"));
    setWindowTitle(QStringLiteral("设置输入法"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(220);
    // The first item added to an empty combo box becomes the current one, so confirming without a
    // choice stores the first installed method.
    ComboBox1->addItems(methods.installed());
    auto* note = new QLabel(QStringLiteral("注：软件重启后输入法设置生效！"), this);
    note->setObjectName(QStringLiteral("Label2"));
    note->setStyleSheet(QStringLiteral("color: red;"));

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* buttons = buttonRow({BitBtn1, BitBtn2});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请选择输入法："), this));
    layout->addWidget(ComboBox1);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // The dialog follows the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TsrfForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TsrfForm::BitBtn1Click() {
    AppSettings::writeInputMethod(m_iniPath, ComboBox1->currentText().trimmed());
    accept();
}

}  // namespace lanxi
