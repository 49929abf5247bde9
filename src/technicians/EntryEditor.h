#pragma once

#include "app/Context.h"

#include <QDialog>
#include <optional>

class QFormLayout;
class QPushButton;

namespace lanxi {
class Dataset;
}

namespace lanxi::technicians {

// The frame the technicians' editors share (服务班次, 技师设置, 技师排班): a modal window with its
// fields in a form above "确定" (BitBtn1) and "取消" (BitBtn2, closes without writing).
class EditorFrame : public QDialog {
public:
    // "确定": saves through the logic; closes the window when saved.
    virtual bool BitBtn1Click() = 0;

    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    EditorFrame(const Context& ctx, QWidget* parent, const char* name, const QString& title);
    // The form above the two buttons, with "确定" wired. Called once the fields are made, so
    // that the tab order runs through the fields before the buttons.
    void finish(QFormLayout* form);
    // After a save: the list showing the entries read again, and the window closed.
    void closeSaved(Dataset& list);

    Context m_ctx;
    bool m_isNew = true;
};

// An editor of one kind of entry: opened empty for a new one, or filled from a stored one.
template <class Entry>
class EntryEditor : public EditorFrame {
public:
    // Puts an entry into the fields (what the show functions do before opening).
    virtual void load(const Entry& entry) = 0;
    // The settings page's "增加…": true when the new entry was saved.
    bool showNew() { return showEntry(Entry{}); }

protected:
    using EditorFrame::EditorFrame;
    // The settings page's "修改…": true when saved; nothing opens for an entry that is gone.
    bool showEntry(const std::optional<Entry>& entry) {
        if (!entry) return false;
        load(*entry);
        return exec() == QDialog::Accepted;
    }
};

}  // namespace lanxi::technicians
