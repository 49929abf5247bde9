#pragma once

#include "auth/czyszLogic.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lanxi {
class PasswordEdit;

// 操作人员设置: a new operator with his password, opened by "增加" of the rights window.
class TgzrysingleForm : public QDialog {
    Q_OBJECT
public:
    explicit TgzrysingleForm(QWidget* parent = nullptr);

    // Empties the three fields and shows the window; "确定" adds through admin.
    int showFor(RightsAdmin& admin);
    // "确定"; true when the operator was added.
    bool AddOperator();

    QLineEdit* Edit1;
    PasswordEdit* Edit2;
    PasswordEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void done(int result) override;

private:
    void clearAll();
    RightsAdmin* m_admin = nullptr;
};

}  // namespace lanxi
