#include "bills/TagTrees.h"

#include "bills/lbdjLogic.h"

#include <QTreeWidget>

namespace lanxi::bills {

namespace {

void addKinds(QTreeWidgetItem* parent, const QVector<KindTags>& kinds) {
    for (const KindTags& k : kinds) {
        auto* node = new QTreeWidgetItem(parent, {kindLabel(k.kind)});
        for (const QString& t : k.tags) new QTreeWidgetItem(node, {t});
    }
}

}  // namespace

void showAvailable(QTreeWidget* tree, const TagPicker& picker) {
    QStringList expanded;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isExpanded()) expanded << tree->topLevelItem(i)->text(0);
    tree->clear();
    auto* root = tree->invisibleRootItem();
    addKinds(root, picker.available());
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tree->topLevelItem(i)->setExpanded(expanded.contains(tree->topLevelItem(i)->text(0)));
}

void showPending(QTreeWidget* tree, const TagPicker& picker) {
    tree->clear();
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("开单手牌")});
    addKinds(root, picker.pending());
    tree->expandAll();
}

QString selectedTag(QTreeWidget* tree, bool pendingTree) {
    QTreeWidgetItem* item = tree->currentItem();
    if (!item || item->childCount() > 0 || !item->parent()) return QString();
    if (pendingTree && !item->parent()->parent())
        return QString();  // a kind node without tags right under the root
    return item->text(0);
}

bool selectTag(QTreeWidget* tree, const QString& tag) {
    const auto found = tree->findItems(tag, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* item : found) {
        if (item->childCount() == 0 && item->parent()) {
            item->parent()->setExpanded(true);
            tree->setCurrentItem(item);
            tree->scrollToItem(item);
            return true;
        }
    }
    return false;
}

void selectNear(QTreeWidget* tree, const QString& kind, int position) {
    const auto kinds = tree->findItems(kindLabel(kind), Qt::MatchExactly);
    if (kinds.isEmpty()) return;
    QTreeWidgetItem* node = kinds.first();
    node->setExpanded(true);
    if (node->childCount() == 0) {
        tree->setCurrentItem(node);
        return;
    }
    QTreeWidgetItem* item = node->child(std::min(position, node->childCount() - 1));
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
}

}  // namespace lanxi::bills
