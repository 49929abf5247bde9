#pragma once

#include <initializer_list>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

class QTimer;

namespace lanxi {
class Clock;
class Prompter;

// A number field: typing is limited to the characters of a number (digits, ".", a sign,
// blanks) and to `maxLength` of them, but never rearranged: "1.2.3" stays as typed, so that
// the saving refuses it ("“1.2.3”不是有效的数值！") instead of storing another number.
void acceptNumberTyping(QLineEdit* edit, int maxLength = 16);

// An amount field: shows and reads "0.00", typed as any number field. Leaving the field
// writes a readable value back in the "0.00" form (an empty field as 0.00); unreadable text
// stays for the saving to refuse.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);
    double value() const;
    void setValue(double yuan);
    // Whether the text is a readable amount (an empty field is not).
    bool hasValue() const;
    // Whether the text is readable or empty (what a saving accepts).
    bool readable() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// Before a saving: the first of the fields whose text is not a number is refused with
// "“…”不是有效的数值！" (and focused); true when every one is readable.
bool amountsReadable(Prompter& prompter, std::initializer_list<CurrencyEdit*> edits);

// A date field "yyyy-MM-dd" with a calendar drop-down.
// Typing into it replaces the part (year, month or day) under the cursor.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A whole-number field with up/down buttons.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);
};

// A masked password field ("*"). Call wipe() once the text has been checked.
class PasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordEdit(QWidget* parent = nullptr);
    void wipe();
};

// The clock of the main window: the current time "HH:mm:ss", refreshed every second while
// shown. Reads the time from a Clock so a test sees a fixed text.
class ClockLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClockLabel(const Clock& clock, QWidget* parent = nullptr);
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const Clock& m_clock;
    QTimer* m_timer;
};

}  // namespace lanxi
