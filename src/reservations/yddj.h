#pragma once

#include "app/Context.h"
#include "reservations/yddjLogic.h"

#include <QComboBox>
#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lanxi {
class DateEdit;
}

namespace lanxi::reservations {

// A combo box that asks before its list drops down (and may refuse).
class DropDownBox final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<bool()> beforeDropDown;
    void showPopup() override {
        if (!beforeDropDown || beforeDropDown()) QComboBox::showPopup();
    }
};

// "预订登记": registers a new reservation or changes one.
class TyddjForm final : public QDialog {
    Q_OBJECT
public:
    explicit TyddjForm(const Context& ctx, QWidget* parent = nullptr);

    // "添加预订".
    bool AddReservation();
    // "修改" of the management list's current row; nothing on an empty list.
    bool EditReservation();
    // The board's "宾客预订" (nature "手牌") and "预订房间" (nature "包间") for the selected
    // entry's caption.
    bool ReserveFromBoard(const QString& nature, const QString& caption);
    // The status window's "变为预订" for one entry.
    bool ReserveEntry(const QString& type, const QString& number);

    // The same, filling the window without showing it; false when it is not to open.
    void prepareNew();
    bool prepareEdit();
    bool prepareFromBoard(const QString& nature, const QString& caption);
    void prepareEntry(const QString& type, const QString& number);

    TyddjLogic& logic() { return m_logic; }

private:
    void fill(const ReservationForm& form);
    ReservationForm readControls() const;
    void loadNumbers(const QString& select);
    bool ComboBox2DropDown();
    void BitBtn1Click();

    Context m_ctx;
    TyddjLogic m_logic;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QComboBox* ComboBox1;
    DropDownBox* ComboBox2;
    DateEdit* DateEdit1;
    QLineEdit* MaskEdit1;
    DateEdit* DateEdit2;
    QLineEdit* MaskEdit2;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace lanxi::reservations
