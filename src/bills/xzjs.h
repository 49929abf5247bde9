#pragma once

#include "app/Context.h"
#include "bills/xzjsLogic.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lanxi {
class DbGrid;
}

namespace lanxi::bills {

// 选择技师: the technician of a service, booked with a new item or replacing a room's.
class TxzjsForm : public QDialog {
    Q_OBJECT
public:
    explicit TxzjsForm(const Context& ctx, QWidget* parent = nullptr);

    // Booking mode (adding an item): the choice, or nothing when cancelled. The item is
    // written by the caller together with the rest of its booking.
    std::optional<TechnicianChoice> chooseFor(const ServiceContext& service);
    // The room pop-up "换服务生". True when the technician was replaced.
    bool N40Click(const QString& roomCaption);

    // Resets the window and opens the on-shift list for a service.
    void prepare(const ServiceContext& service);
    bool BitBtn1Click();
    void BitBtn2Click();

    DbGrid* DBGrid1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QCheckBox* CheckBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLabel* Label5;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void done(int result) override;

private:
    Context m_ctx;
    ServiceContext m_service;
    std::optional<TechnicianChoice> m_choice;
};

}  // namespace lanxi::bills
