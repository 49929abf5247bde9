#pragma once

#include "app/Context.h"
#include "reservations/ydbjcxLogic.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lanxi {
class DateEdit;
}

namespace lanxi::reservations {

// "指定预订时间范围": the expected arrivals from one moment to another.
class TydbjcxForm final : public QDialog {
    Q_OBJECT
public:
    explicit TydbjcxForm(const Context& ctx, QWidget* parent = nullptr);

    // Opens on the last six hours; the range chosen with "确定", nothing for "取消".
    std::optional<std::pair<QDateTime, QDateTime>> AskRange();
    // Fills the boxes without showing the window.
    void prepare();
    // What "确定" accepted.
    const std::optional<std::pair<QDateTime, QDateTime>>& range() const { return m_range; }

private:
    void BitBtn1Click();

    Context m_ctx;
    std::optional<std::pair<QDateTime, QDateTime>> m_range;
    DateEdit* DateEdit1;
    QLineEdit* MaskEdit1;
    DateEdit* DateEdit2;
    QLineEdit* MaskEdit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

}  // namespace lanxi::reservations
