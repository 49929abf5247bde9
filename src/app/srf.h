#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace lanxi {
class InputMethods;

// 设置输入法: the input method for text fields, written to the settings file and used from
// the next start.
class TsrfForm : public QDialog {
    Q_OBJECT
public:
    TsrfForm(const InputMethods& methods, QString iniPath, QWidget* parent = nullptr);

    void BitBtn1Click();  // 确定

    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    QString m_iniPath;
};

}  // namespace lanxi
