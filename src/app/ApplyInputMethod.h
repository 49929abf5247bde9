#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace lanxi {
class InputMethods;

// Makes name the input method of the program's text fields: when one of them takes the
// focus the keyboard is switched to it. The fields are named per window (window and field
// object names); windows not in the list, and fields a window does not have, are skipped.
// An empty name or one the desktop does not offer does nothing. Returns the number of
// fields that switch.
int ApplyInputMethod(const QString& name, const QList<QWidget*>& windows, InputMethods& methods);

}  // namespace lanxi
