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

// An amount field: shows and reads "0.00". It shows exactly what was typed; leaving the
// field writes an amount back in the "0.00" form (empty = 0.00) and leaves any other text
// as it is, for the check that uses the amount to refuse.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);
    // The typed amount (empty = 0); NaN when the text is not one (see readAmountText),
    // which every amount check refuses.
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
// The focus arrives on the year, however it arrives: "20260115" typed gives that date. A
// click in the field once it has the focus chooses the part (year, month or day) typed next.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked();
    bool m_arriving = false;  // the click that gave the focus is still under way
    bool m_releasing = false;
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
