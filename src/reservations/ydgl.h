#pragma once

#include "app/Context.h"
#include "reservations/ydglLogic.h"

#include <QDialog>

class QLineEdit;
class QMenu;
class QToolButton;

namespace lanxi {
class DbGrid;
class FilePicker;
}  // namespace lanxi

namespace lanxi::reservations {
class TydbjcxForm;
class TyddjForm;

// "预订管理": the reservations, with registration, change, deletion, search, filters and the
// printed list.
class TydglForm final : public QDialog {
    Q_OBJECT
public:
    TydglForm(const Context& ctx, FilePicker& picker, QWidget* parent = nullptr);

    // The main window's "预订管理" (its rights are checked there): the search box cleared,
    // the list opened, the window shown modally.
    void ToolButton2Click();
    // The same without showing the window.
    void prepare();

    TyddjForm* yddjForm() const { return m_yddj; }
    TydbjcxForm* ydbjcxForm() const { return m_ydbjcx; }
    TydglLogic& logic() { return m_logic; }

    void done(int result) override;

private:
    void SpeedButton5Click();
    void rangeChosen();

    Context m_ctx;
    TydglLogic m_logic;
    FilePicker& m_picker;
    TyddjForm* m_yddj;
    TydbjcxForm* m_ydbjcx;
    QLineEdit* Edit1;
    DbGrid* DBGrid1;
    QMenu* PopupMenu1;
    QToolButton* SpeedButton5;
};

}  // namespace lanxi::reservations
