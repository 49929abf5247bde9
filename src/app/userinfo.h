#pragma once

#include "app/userinfoLogic.h"

#include <QDialog>

class QLineEdit;

namespace lanxi {

// 用户信息设置: the venue's name and contact details. Whatever the fields hold is saved when
// the window closes, however it is closed.
class TuserinfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TuserinfoForm(const Context& ctx, QWidget* parent = nullptr);

    // The tool button "用户信息": reads the venue row into the fields and shows the window.
    int showInfo();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;

signals:
    // Saved; the main window shows the new name.
    void venueChanged(const QString& venueName);

protected:
    void done(int result) override;

private:
    Context m_ctx;
};

}  // namespace lanxi
