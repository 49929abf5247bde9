/*
 * Provides the shared window setup, button wiring and closing step for the technicians' editors. A
 * derived editor creates its fields, calls finish() once, and calls closeSaved() after a
 * successful save.
 */
#include "technicians/EntryEditor.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"
#include "db/Dataset.h"
#include "technicians/fwbc.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lanxi::technicians {

EditorFrame::EditorFrame(const Context& ctx, QWidget* parent, const char* name,
                         const QString& title)
    : QDialog(parent), m_ctx(ctx) {
    setObjectName(QLatin1String(name));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
}

void EditorFrame::finish(QFormLayout* form) {
    // Runs first because both button pointers are null until then, and the layout and the
    // connection below use them.
    confirmButtons(this, BitBtn1, BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({BitBtn1, BitBtn2}));
    // Ties the window to the size its contents need, so the operator cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DataEntry::install(this);
    // The call is virtual, so the click reaches the derived editor's own save.
    connect(BitBtn1, &QPushButton::clicked, this,
            shieldedSlot(m_ctx.prompter, [this] { BitBtn1Click(); }));
}

void EditorFrame::closeSaved(Dataset& list) {
    list.requery();
    accept();
}

}  // namespace lanxi::technicians
