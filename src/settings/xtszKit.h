/*
 * Creates the named and preconfigured widgets and rows from which the settings pages are put
 * together. Widgets get the parent they are given, while a row has none until the caller adds it
 * to a layout.
 */
#pragma once

// The small builders the pages of the settings window share.

#include "app/kit/DbGrid.h"
#include "app/kit/Layouts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <initializer_list>

namespace lanxi::settings::xtszkit {

inline DbGrid* grid(QWidget* parent, const char* name, Dataset& ds) {
    auto* g = named(new DbGrid(parent), name);
    g->setRowSelect(true);
    g->setDataset(&ds);
    g->setMinimumHeight(150);
    return g;
}

inline QCheckBox* check(QWidget* parent, const char* name, const QString& text) {
    return named(new QCheckBox(text, parent), name);
}

// A null pattern leaves the box without a validator. Otherwise the validator is a child of the box
// and is destroyed with it.
inline QLineEdit* edit(QWidget* parent, const char* name, const char* pattern, int width = 70) {
    auto* e = named(new QLineEdit(parent), name);
    if (pattern)
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), e));
    e->setMaximumWidth(width);
    return e;
}

// The mask only fixes the shape: an untouched box reads "::" and "99:99:99" can be typed, so the
// range needs its own check.
inline QLineEdit* timeBox(QWidget* parent, const char* name) {
    auto* e = named(new QLineEdit(parent), name);
    e->setInputMask(QStringLiteral("99:99:99"));
    e->setMaximumWidth(80);
    return e;
}

inline QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout;
    for (QWidget* w : widgets) h->addWidget(w);
    h->addStretch();
    return h;
}

inline QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// Each part is optional, so an empty box passes. A minus sign does not.
inline const char* const numberPattern = "\\d{0,9}(\\.\\d{0,6})?\\.?\\d*";

}  // namespace lanxi::settings::xtszkit
