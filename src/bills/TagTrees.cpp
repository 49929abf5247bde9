/*
 * Draws a tag picker's two lists as trees and turns clicks, arrows and a typed number back into
 * calls on that picker. The picker holds the lists; the trees are cleared and rebuilt from it when
 * a tag moves, so no tree item may be kept across a redraw. A handler finds the selected leaf by
 * its place in the tree, lets the picker act on it, and then redraws or just emits changed(). What
 * only the trees know, such as which kinds are open, has to be carried over the rebuild.
 */
#include "bills/TagTrees.h"

#include "app/Action.h"
#include "app/kit/DataEntry.h"
#include "app/kit/Layouts.h"
#include "bills/lbdjLogic.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lanxi::bills {

namespace {

QTreeWidget* makeTree(QWidget* parent, const char* name) {
    auto* t = named(new QTreeWidget(parent), name);
    t->setHeaderHidden(true);
    t->setMinimumSize(200, 300);
    return t;
}

QToolButton* makeArrow(QWidget* parent, const char* name, const QString& text,
                       const QString& hint) {
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setMinimumSize(48, 32);
    return b;
}

// A kind without tags still gets a node. Being childless, it looks like a tag leaf, and the
// selection functions have to tell the two apart.
void addKinds(QTreeWidgetItem* parent, const QVector<KindTags>& kinds) {
    for (const KindTags& k : kinds) {
        auto* node = new QTreeWidgetItem(parent, {kindLabel(k.kind)});
        for (const QString& t : k.tags) new QTreeWidgetItem(node, {t});
    }
}

}  // namespace

void showAvailable(QTreeWidget* tree, const TagPicker& picker) {
    // clear() destroys the items together with their expanded state, so the labels of the open
    // kinds are noted first and matched again after the rebuild. A kind that was not in the tree
    // before starts closed.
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
    // A tag is a childless item with a parent. Kinds are top-level items in the available tree, so
    // an empty kind fails here; in the pending tree they sit one level lower, which is why the
    // grandparent is checked as well.
    if (!item || item->childCount() > 0 || !item->parent()) return QString();
    if (pendingTree && !item->parent()->parent())
        return QString();  // a kind node without tags right under the root
    return item->text(0);
}

bool selectTag(QTreeWidget* tree, const QString& tag) {
    const auto found = tree->findItems(tag, Qt::MatchExactly | Qt::MatchRecursive);
    // The text may match a kind node too, so the first childless match with a parent is taken. Its
    // parent is opened first, as a leaf under a closed node cannot be seen.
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
    // Without MatchRecursive only top-level items are searched, which is where the available tree
    // has its kinds; the pending tree would give no match.
    const auto kinds = tree->findItems(kindLabel(kind), Qt::MatchExactly);
    if (kinds.isEmpty()) return;
    QTreeWidgetItem* node = kinds.first();
    node->setExpanded(true);
    // The kind has run out of tags, so its own node is selected; selectedTag reads that as no tag.
    if (node->childCount() == 0) {
        tree->setCurrentItem(node);
        return;
    }
    // The position is the index the tag had before it left. Of five tags, picking index 1 selects
    // the one that moved up to 1; picking index 4 leaves four, and min(4, 3) selects the new last
    // one.
    QTreeWidgetItem* item = node->child(std::min(position, node->childCount() - 1));
    tree->setCurrentItem(item);
    tree->scrollToItem(item);
}

TagLists::TagLists(QWidget* window, Prompter& prompter, QLineEdit* search, QString notFound)
    : QObject(window),
      available(makeTree(window, "TreeView1")),
      pending(makeTree(window, "TreeView2")),
      add(makeArrow(window, "SpeedButton1", QStringLiteral("→"), QStringLiteral("添加到开单区"))),
      remove(
          makeArrow(window, "SpeedButton2", QStringLiteral("←"), QStringLiteral("从开单区删除"))),
      m_prompter(prompter),
      m_search(search),
      m_notFound(std::move(notFound)),
      m_layout(new QGridLayout) {
    m_layout->addWidget(available, 1, 0);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(add);
    arrows->addWidget(remove);
    arrows->addStretch();
    m_layout->addLayout(arrows, 1, 1);
    m_layout->addWidget(pending, 1, 2);

    // Makes a slot from a member function. The member pointer is copied into the inner lambda
    // because the parameter of run is gone when the signal fires.
    const auto run = [this](void (TagLists::*handler)()) {
        return shieldedSlot(m_prompter, [this, handler] { (this->*handler)(); });
    };
    connect(add, &QToolButton::clicked, this, run(&TagLists::addSelected));
    connect(remove, &QToolButton::clicked, this, run(&TagLists::removeSelected));
    connect(available, &QTreeWidget::itemDoubleClicked, this, run(&TagLists::addSelected));
    connect(pending, &QTreeWidget::itemDoubleClicked, this, run(&TagLists::removeSelected));
    connect(pending, &QTreeWidget::itemClicked, this, run(&TagLists::chooseMain));
}

// The grid is created without a parent, so it belongs to no widget until the window puts it into a
// layout of its own.
QGridLayout* TagLists::layout() const {
    return m_layout;
}

void TagLists::searchOnEnter(DataEntry* entry) {
    entry->onEnter(m_search, shieldedSlot(m_prompter, [this] { addTyped(); }));
}

void TagLists::reset(QVector<KindTags> tags) {
    m_picker.reset(std::move(tags));
    m_search->clear();
    show();
}

void TagLists::show() {
    showAvailable(available, m_picker);
    showPending(pending, m_picker);
    emit changed();
}

// A tag that is not available leaves both lists unchanged, yet the trees are redrawn and changed()
// is emitted all the same.
void TagLists::place(const QString& tag) {
    m_picker.pick(tag);
    show();
}

bool TagLists::addTag(const QString& tag) {
    if (mayAdd && !mayAdd(tag)) return false;
    // Kind and position are read before the pick; afterwards the tag is no longer in the available
    // list and selectNear would not know where it had been.
    const QString kind = m_picker.availableKind(tag).value_or(QString());
    const int position = m_picker.availableIndex(tag);
    if (!m_picker.pick(tag)) return false;
    show();
    selectNear(available, kind, position);
    return true;
}

void TagLists::addSelected() {
    const QString tag = selectedTag(available, false);
    if (!tag.isEmpty()) addTag(tag);
}

void TagLists::removeSelected() {
    const QString tag = selectedTag(pending, true);
    if (!tag.isEmpty() && m_picker.unpick(tag)) show();
}

void TagLists::chooseMain() {
    const QString tag = selectedTag(pending, true);
    // The pending tree does not mark the main tag, so nothing is redrawn and the clicked leaf
    // stays selected.
    if (!tag.isEmpty() && m_picker.setMainTag(tag)) emit changed();
}

void TagLists::addTyped() {
    const QString typed = m_search->text().trimmed();
    if (typed.isEmpty()) return;
    // A tag already picked is no longer available and gets the same warning as an unknown number.
    // A refusal by mayAdd comes later, from addTag, without this warning, and leaves the typed
    // text standing.
    if (!m_picker.availableKind(typed)) {
        m_prompter.warning(QStringLiteral("手牌“") + typed + m_notFound);
        m_search->setFocus();
        m_search->selectAll();  // the next number typed replaces it
        return;
    }
    if (addTag(typed)) m_search->clear();  // ready for the next tag number
}

}  // namespace lanxi::bills
