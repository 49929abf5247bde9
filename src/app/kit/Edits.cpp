#include "app/kit/Edits.h"

#include "app/Clock.h"
#include "db/Formats.h"
#include "db/Money.h"

#include <QRegularExpressionValidator>
#include <QTimer>
#include <cmath>
#include <limits>

namespace lanxi {

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent) {
    // No keystroke is dropped or changed: the field shows exactly what was typed, and what
    // is not an amount is refused, with its message, where the amount is used.
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0.0);
}

double CurrencyEdit::value() const {
    if (text().trimmed().isEmpty()) return 0.0;
    return readAmountText(text()).value_or(std::numeric_limits<double>::quiet_NaN());
}

bool CurrencyEdit::hasValue() const {
    return readAmountText(text()).has_value();
}

void CurrencyEdit::setValue(double yuan) {
    setText(formatMoney(yuan));
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event) {
    // An amount is shown in the "0.00" form; any other text stays as it was typed.
    if (const double v = value(); std::isfinite(v) && std::fabs(v) <= maxAmount) setValue(v);
    QLineEdit::focusOutEvent(event);
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(fmt::date);
    setCalendarPopup(true);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    setSelectedSection(currentSection());
}

void DateEdit::mouseReleaseEvent(QMouseEvent* event) {
    QDateEdit::mouseReleaseEvent(event);
    setSelectedSection(currentSection());
}

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {
    setRange(0, 999999);
}

PasswordEdit::PasswordEdit(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
}

void PasswordEdit::wipe() {
    // Overwrite before clearing so the old text does not linger in the edit's buffer.
    setText(QString(text().size(), QLatin1Char(' ')));
    clear();
}

ClockLabel::ClockLabel(const Clock& clock, QWidget* parent)
    : QLabel(parent), m_clock(clock), m_timer(new QTimer(this)) {
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &ClockLabel::refresh);
    setAlignment(Qt::AlignCenter);
    refresh();
}

void ClockLabel::refresh() {
    setText(m_clock.now().toString(fmt::time));
}

void ClockLabel::showEvent(QShowEvent* event) {
    refresh();
    m_timer->start();
    QLabel::showEvent(event);
}

void ClockLabel::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QLabel::hideEvent(event);
}

}  // namespace lanxi
