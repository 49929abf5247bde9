#pragma once

#include "app/Context.h"
#include "members/hyxxLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lanxi {
class DateEdit;
class FilePicker;
class PasswordEdit;

// The member record window ("会员信息"), opened by the member window to add or change a
// member.
class ThyxxForm final : public QDialog {
    Q_OBJECT
public:
    ThyxxForm(const Context& ctx, FilePicker& picker, QWidget* parent = nullptr);

    // AddMember / EditMember: true when the member was saved.
    bool AddMember();
    bool EditMember(const QString& number);
    // Fills the window for adding or changing without showing it (for the two above).
    void prepareAdd();
    bool prepareEdit(const QString& number);

    ThyxxLogic& logic() { return m_logic; }

    void done(int result) override;

private:
    void readControls();
    void showState();
    void focusField(MemberField field);
    void BitBtn1Click();
    void BitBtn3Click();

    ThyxxLogic m_logic;
    FilePicker& m_picker;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    DateEdit* DateEdit1;
    QLineEdit* Edit3;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QLineEdit* Edit4;
    QCheckBox* CheckBox1;
    PasswordEdit* Edit5;
    PasswordEdit* Edit6;
    QCheckBox* CheckBox2;
    DateEdit* DateEdit2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QPlainTextEdit* Memo1;
    QLabel* Image1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
};

}  // namespace lanxi
