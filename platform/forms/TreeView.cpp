#include "forms/TreeView.h"

#include "forms/focus/FocusMark.h"
#include "vb/Err.h"

namespace forms {

TreeNode::TreeNode(const QString& key, const QString& text)
    : QTreeWidgetItem(QStringList{text}), key_(key) {}

void TreeNode::setSelected(bool on) {
    if (on && treeWidget()) treeWidget()->setCurrentItem(this);
    QTreeWidgetItem::setSelected(on);
}

TreeView::TreeView(QWidget* parent) : Ctl<QTreeWidget>(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    focus::FocusMark::install(this);
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { emit NodeClick(static_cast<TreeNode*>(item)); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { emit Expand(static_cast<TreeNode*>(item)); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { emit Collapse(static_cast<TreeNode*>(item)); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

TreeNode* TreeView::AddNode(const QString& parentKey, const QString& key, const QString& text) {
    if (!key.isEmpty() && byKey_.contains(key)) {
        throw vb::Err(35602, "Key is not unique in collection");
    }
    TreeNode* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = Node(parentKey);
        if (!parent) throw vb::Err(35601, "Element not found");
    }
    auto* node = new TreeNode(key, text);
    if (parent) {
        parent->addChild(node);
    } else {
        addTopLevelItem(node);
    }
    if (!key.isEmpty()) byKey_.insert(key, node);
    return node;
}

TreeNode* TreeView::Node(const QString& key) const {
    return byKey_.value(key, nullptr);
}

void TreeView::forget(QTreeWidgetItem* item) {
    auto* node = static_cast<TreeNode*>(item);
    if (!node->Key().isEmpty()) byKey_.remove(node->Key());
    for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
}

void TreeView::RemoveNode(const QString& key) {
    TreeNode* node = Node(key);
    if (!node) throw vb::Err(35601, "Element not found");
    forget(node);
    delete node;
}

void TreeView::ClearNodes() {
    byKey_.clear();
    clear();
}

TreeNode* TreeView::SelectedItem() const {
    auto items = selectedItems();
    return items.isEmpty() ? nullptr : static_cast<TreeNode*>(items.first());
}

void TreeView::setSelectedItem(TreeNode* node) {
    if (!node) {
        clearSelection();
        return;
    }
    setCurrentItem(node);
    node->QTreeWidgetItem::setSelected(true);
}

void TreeView::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    focus::FocusMark::of(this)->paint();
}

}  // namespace forms
