#pragma once

#include "bills/TagPicker.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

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

}  // namespace lanxi::bills
