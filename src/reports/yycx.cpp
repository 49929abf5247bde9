/*
 * Shows the grid of query buttons and opens what has been attached to each. The constructor
 * creates the buttons disabled; setTarget attaches a target and enables its button. A click goes
 * through openWindowOf, which finds the target by control name and checks the right before
 * anything is prepared or shown.
 */
#include "reports/yycx.h"

#include "app/Action.h"
#include "reports/yycxLogic.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi {

TyycxForm::TyycxForm(const Context& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("yycxForm"));
    setWindowTitle(QStringLiteral("营业查询"));
    resize(560, 380);
    auto* v = new QVBoxLayout(this);
    auto* picture = new QLabel(QStringLiteral("营业查询"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1e8c96, stop:1 #9fd8dc);"
        "color: white; font-size: 22px; font-weight: bold; padding: 16px;"));
    v->addWidget(picture);
    auto* grid = new QGridLayout;
    const QString style = QStringLiteral(
        "QPushButton { border-radius: 12px; background: #e8f4f5; border: 1px solid #1e8c96; "
        "padding: 10px; font-size: 14px; } QPushButton:disabled { color: #999; }");
    // Two buttons to a row: index 3 lands in row 1, column 1. The leave button takes the next free
    // cell after the loop.
    int i = 0;
    for (const GatewayButton& b : gatewayButtons()) {
        auto* button = new QPushButton(b.caption);
        button->setObjectName(QLatin1String(b.control));
        button->setStyleSheet(style);
        button->setEnabled(false);
        const QString control = QLatin1String(b.control);
        m_buttons.insert(control, button);
        // The caption is also the name of the function whose right openWindowOf checks.
        m_functions.insert(control, b.caption);
        connect(button, &QPushButton::clicked, this,
                shieldedSlot(m_ctx.prompter, [this, control] { openWindowOf(control); }));
        grid->addWidget(button, i / 2, i % 2);
        ++i;
    }
    auto* leave = new QPushButton(QStringLiteral("退出营业查询"));
    leave->setObjectName(QStringLiteral("fcShapeBtn8"));
    leave->setStyleSheet(style);
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    grid->addWidget(leave, i / 2, i % 2);
    v->addLayout(grid);
}

void TyycxForm::setTarget(const QString& control, Target target) {
    QPushButton* b = m_buttons.value(control);
    if (!b) return;
    // Read before the target is moved into the hash. A target with neither a window nor a hook
    // disables the button, and a second call for the same control replaces the first target.
    b->setEnabled(target.window || target.open);
    m_targets.emplace(control, std::move(target));
}

void TyycxForm::openWindowOf(const QString& control) {
    const auto it = m_targets.constFind(control);
    if (it == m_targets.cend()) return;
    const Target& t = *it;
    if (!mayOpen(m_ctx, m_functions.value(control))) return;
    // The hook takes precedence: when it is set, `prepare` and `window` are not used.
    if (t.open) {
        t.open();
        return;
    }
    if (t.prepare) t.prepare();
    if (t.window) t.window->exec();
}

}  // namespace lanxi
