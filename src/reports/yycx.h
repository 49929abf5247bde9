#pragma once

#include "app/Context.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QPushButton;

namespace lanxi {

// "营业查询": the gateway to the queries. Each button checks its right, prepares its window
// for today (or the month so far) and shows it. A button whose window is not set is disabled.
class TyycxForm final : public QDialog {
    Q_OBJECT
public:
    explicit TyycxForm(const Context& ctx, QWidget* parent = nullptr);

    // The window a button opens: `prepare` runs after the rights check, then `show` (modal).
    struct Target {
        std::function<void()> prepare;
        QDialog* window = nullptr;
        std::function<void()> open;  // instead of window: a hook that prepares and shows
    };
    // control: "fcShapeBtn1" … "fcShapeBtn7".
    void setTarget(const QString& control, Target target);
    QPushButton* button(const QString& control) const { return m_buttons.value(control); }

    // A click of a button: its target opened, after the rights check.
    void openWindowOf(const QString& control);

private:
    Context m_ctx;
    QHash<QString, QPushButton*> m_buttons;
    QHash<QString, QString> m_functions;
    QHash<QString, Target> m_targets;
};

}  // namespace lanxi
