#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QLatin1String>
#include <QWidget>
#include <initializer_list>

namespace lanxi {

// Gives a new control its name (the name tests and the input-method table find it by).
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The row of buttons at the foot of a window: pushed to the right, in the given order.
inline QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

// The dark caption bar over a list ("合并区", "会员挂帐单"): centred white bold text.
inline QLabel* captionBar(const QString& text, QWidget* parent) {
    auto* bar = new QLabel(text, parent);
    bar->setAlignment(Qt::AlignCenter);
    bar->setStyleSheet(
        QStringLiteral("background: #1f4e8c; color: white; font-weight: bold; padding: 4px;"));
    return bar;
}

}  // namespace lanxi
