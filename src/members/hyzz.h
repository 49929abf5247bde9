#pragma once

#include "app/Context.h"
#include "members/hyzzLogic.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lanxi {
class CurrencyEdit;
class PasswordEdit;

// The transfer window ("储值卡转帐"): balance from the selected card to another one.
class ThyzzForm final : public QDialog {
    Q_OBJECT
public:
    explicit ThyzzForm(const Context& ctx, QWidget* parent = nullptr);

    // From the member window's "转帐": true when a transfer was made.
    bool TransferBalance(const QString& memberNumber);
    // Fills the window without showing it; false (after the message) when refused.
    bool prepare(const QString& memberNumber);

    void BitBtn1Click();

private:
    Context m_ctx;
    ThyzzLogic m_logic;
    std::optional<TransferSource> m_source;
    bool m_writing = false;
    QLabel* Label7;
    QLabel* Label8;
    PasswordEdit* Edit1;
    CurrencyEdit* CurrencyEdit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace lanxi
