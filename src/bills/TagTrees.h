#pragma once

#include "bills/TagPicker.h"

#include <QObject>
#include <QString>
#include <functional>

class QGridLayout;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lanxi {
class DataEntry;
class Prompter;
}  // namespace lanxi

namespace lanxi::bills {

// Draws a TagPicker into the two trees of the check-in and room windows: the available
// tags (one node per kind, "<kind>(手牌)", a leaf per tag) and the pending tags under the
// root "开单手牌".
void showAvailable(QTreeWidget* tree, const TagPicker& picker);
void showPending(QTreeWidget* tree, const TagPicker& picker);

// The tag of a selected leaf under a kind node (not the kind, not the root); empty otherwise.
QString selectedTag(QTreeWidget* tree, bool pendingTree);

// Selects the leaf of a tag and scrolls to it; false when the tree has no such leaf.
bool selectTag(QTreeWidget* tree, const QString& tag);

// After a tag left the available tree: the leaf that took its place (or the one before).
void selectNear(QTreeWidget* tree, const QString& kind, int position);

// The tag lists of the check-in and room windows, wired once for both: the free tags
// ("TreeView1") and the picked ones ("TreeView2") with the arrows between them
// ("SpeedButton1" adds, "SpeedButton2" removes; a double click does the same), a click on a
// picked tag makes it the main tag, and Enter in the window's search field adds the tag typed.
class TagLists : public QObject {
    Q_OBJECT
public:
    // notFound ends the warning for a typed number that is not in the list:
    // "手牌“<number>" + notFound.
    TagLists(QWidget* window, Prompter& prompter, QLineEdit* search, QString notFound);

    QTreeWidget* const available;
    QTreeWidget* const pending;
    QToolButton* const add;
    QToolButton* const remove;

    // The two trees in row 1 with the arrows between them (columns 0, 1 and 2); the window
    // puts its headings into row 0.
    QGridLayout* layout() const;
    // Enter in the search field adds the tag typed (after the window's DataEntry exists).
    void searchOnEnter(DataEntry* entry);

    const TagPicker& picker() const { return m_picker; }
    void reset(QVector<KindTags> tags);
    // Asked before a tag is added; false keeps it where it was (empty: always added).
    std::function<bool(const QString&)> mayAdd;

    // Places a tag into the picked list without asking (the board's entry point).
    void place(const QString& tag);
    void addSelected();
    void removeSelected();
    void chooseMain();
    void addTyped();

signals:
    // The lists were drawn anew or the main tag changed.
    void changed();

private:
    bool addTag(const QString& tag);
    void show();

    Prompter& m_prompter;
    QLineEdit* m_search;
    QString m_notFound;
    QGridLayout* m_layout;
    TagPicker m_picker;
};

}  // namespace lanxi::bills
