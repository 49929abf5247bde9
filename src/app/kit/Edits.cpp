#include "app/kit/Edits.h"

#include "app/Clock.h"
#include "app/Prompter.h"
#include "db/Formats.h"
#include "db/Money.h"

#include <QRegularExpressionValidator>
#include <QTimer>

namespace lanxi {

void acceptNumberTyping(QLineEdit* edit, int maxLength) {
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[-+0-9.\\s]*")), edit));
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
    acceptNumberTyping(this, 13);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValue(0.0);
}

double CurrencyEdit::value() const {
    return moneyOrZero(text());
}

bool CurrencyEdit::hasValue() const {
    return parseMoney(text()).has_value();
}

void CurrencyEdit::setValue(double yuan) {
    setText(formatMoney(yuan));
}

bool CurrencyEdit::readable() const {
    return text().trimmed().isEmpty() || hasValue();
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event) {
    if (readable()) setValue(value());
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
