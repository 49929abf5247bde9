#include "app/kit/DataEntry.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace lanxi {

DataEntry::DataEntry(QWidget* window, int features) : QObject(window), m_features(features) {}

DataEntry* DataEntry::install(QWidget* window, int features) {
    auto* entry = new DataEntry(window, features);
    // The search covers nested children but is a snapshot; later fields need adopt.
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) entry->adopt(w);
    return entry;
}

bool DataEntry::isField(QWidget* w) {
    if (qobject_cast<QLineEdit*>(w) && qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        return false;  // the spin box itself is the field
    if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
           qobject_cast<QPlainTextEdit*>(w);
}

bool DataEntry::isMultiLine(QWidget* w) {
    return qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

void DataEntry::adopt(QWidget* field) {
    // Refusing a known field matters: adopting it again while focused would save the focus colours
    // as its normal palette.
    if (!field || !isField(field) || m_normal.contains(field) ||
        field->property("lanxiNoEntry").toBool())
        return;
    m_normal.insert(field, field->palette());
    field->installEventFilter(this);
    // Keys typed into a spin box or an editable combo box arrive at their inner line edit.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) {
        if (auto* inner = spin->findChild<QLineEdit*>()) inner->installEventFilter(this);
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        if (QLineEdit* inner = combo->lineEdit()) inner->installEventFilter(this);
    }
    // Drops the entry with the widget, so that a later widget at the same address is not taken for
    // this one.
    connect(field, &QObject::destroyed, this, [this, field] { m_normal.remove(field); });
}

DataEntry* DataEntry::onEnter(QWidget* field, std::function<void()> action) {
    adopt(field);
    m_enterActions.emplace(field, std::move(action));
    connect(field, &QObject::destroyed, this, [this, field] { m_enterActions.remove(field); });
    return this;
}

void DataEntry::focusNext(QWidget* field) {
    // The next control in tab order that can take the focus (buttons included, as with Tab).
    QWidget* w = field;
    for (;;) {
        w = w->nextInFocusChain();
        // The focus chain is a ring; coming back to the start means that no other control
        // qualifies, and the focus stays.
        if (!w || w == field) return;
        // Widgets with a focus proxy are skipped because they pass the focus on: a spin box's
        // inner line edit would hand it straight back to the spin box.
        if (w->window() == field->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled() && !w->focusProxy())
            break;
    }
    w->setFocus(Qt::TabFocusReason);
}

QWidget* DataEntry::fieldOf(QObject* watched) const {
    auto* w = qobject_cast<QWidget*>(watched);
    // Maps the inner line edit of a spin box or combo box to the adopted field around it.
    if (w && !m_normal.contains(w) && w->parentWidget() && m_normal.contains(w->parentWidget()))
        return w->parentWidget();
    return m_normal.contains(w) ? w : nullptr;
}

bool DataEntry::eventFilter(QObject* watched, QEvent* event) {
    QWidget* field = fieldOf(watched);
    if (!field) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) break;
            if (isMultiLine(field)) break;
            // With the list open, Enter is left to the combo box to pick an entry.
            if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->view()->isVisible())
                break;
            // A field's own Enter action runs whether or not Enter moves on elsewhere.
            if (const auto action = m_enterActions.constFind(field);
                action != m_enterActions.cend()) {
                // Runs a copy, because destroying the field removes the stored function from the
                // map while it is still executing. Nothing after the call touches the field.
                const std::function<void()> run = *action;  // the action may close the window
                run();
                return true;
            }
            if (!(m_features & EnterMoves)) break;
            focusNext(field);
            return true;
        }
        case QEvent::FocusIn:
            if ((m_features & FocusColour) && watched == field) {
                QPalette p = m_normal.value(field);
                p.setColor(QPalette::Base, focusBackground());
                p.setColor(QPalette::Text, focusText());
                p.setColor(QPalette::Button, focusBackground());
                p.setColor(QPalette::ButtonText, focusText());
                field->setPalette(p);
            }
            break;
        case QEvent::FocusOut:
            // Restores the palette saved at adoption, so a palette set on the field since then is
            // lost.
            if ((m_features & FocusColour) && watched == field)
                field->setPalette(m_normal.value(field));
            break;
        default:
            break;
    }
    // Focus events and unhandled keys go on to the widget.
    return false;
}

}  // namespace lanxi
