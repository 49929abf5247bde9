#include "app/kit/Edits.h"

#include "app/Clock.h"
#include "app/Prompter.h"
#include "db/Formats.h"
#include "db/Money.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <cmath>
#include <limits>

namespace lanxi {

void acceptNumberTyping(QLineEdit* edit, int maxLength) {
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9.\\s]*")), edit));
    edit->setMaxLength(maxLength);
}

bool amountsReadable(Prompter& prompter, std::initializer_list<CurrencyEdit*> edits) {
    for (CurrencyEdit* e : edits) {
        if (e->readable()) continue;
        prompter.error(notANumberMessage(e->text()));
        e->setFocus();
        e->selectAll();
        return false;
    }
    return true;
}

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

bool CurrencyEdit::readable() const {
    return text().trimmed().isEmpty() || hasValue();
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event) {
    // An amount is shown in the "0.00" form; any other text stays as it was typed.
    if (const double v = value(); std::isfinite(v) && std::fabs(v) <= maxAmount) setValue(v);
    QLineEdit::focusOutEvent(event);
}

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(fmt::date);
    setCalendarPopup(true);
    // A click on the text reaches the edit inside, which places the cursor there.
    lineEdit()->installEventFilter(this);
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    // Arriving in the field (by a click anywhere on it, Tab or Enter) the year is selected:
    // a year typed replaces it and the field goes on to the month and the day.
    m_arriving = event->reason() == Qt::MouseFocusReason;
    setSelectedSection(QDateTimeEdit::YearSection);
}

void DateEdit::mouseReleaseEvent(QMouseEvent* event) {
    QDateEdit::mouseReleaseEvent(event);
    clicked();
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !m_releasing) {
        m_releasing = true;  // the edit ends its click first, then the part is chosen
        QCoreApplication::sendEvent(watched, event);
        m_releasing = false;
        clicked();
        return true;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateEdit::clicked() {
    if (m_arriving) {
        m_arriving = false;
        setSelectedSection(QDateTimeEdit::YearSection);
        return;
    }
    // A click in the field that has the focus chooses the part under the pointer.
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

// Only a reference to the clock is kept, so the clock must outlive the label.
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
    // The first tick comes a second after start(), so the text is brought up to date here.
    refresh();
    m_timer->start();
    QLabel::showEvent(event);
}

void ClockLabel::hideEvent(QHideEvent* event) {
    m_timer->stop();
    QLabel::hideEvent(event);
}

}  // namespace lanxi
