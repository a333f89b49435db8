#include "forms/TreeView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <utility>

#include "forms/focus/FocusMark.h"
#include "vb/Err.h"

namespace forms {

namespace {

// A part of the tree a reader finds that is no widget and has no parts of its own (a node, the
// heading).
class PartReader : public QAccessibleInterface {
  public:
    explicit PartReader(TreeView* view) : view_(view) {}
    bool isValid() const override { return view_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    QPointer<TreeView> view_;
};

// A node as a reader finds it: a tree item, checkable where its check box is the clerk's.
class NodeReader : public PartReader, public QAccessibleActionInterface {
  public:
    NodeReader(TreeView* view, QTreeWidgetItem* item) : PartReader(view), item_(item) {}

    bool isValid() const override { return view_ && item_; }
    QString text(QAccessible::Text t) const override {
        if (!item_) return {};
        if (t == QAccessible::Name) return item_->text(0);
        if (t == QAccessible::Description) return item_->toolTip(0);
        return {};
    }
    QRect rect() const override {
        if (!item_) return {};
        const QRect r = view_->visualItemRect(item_);
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!item_) return s;
        const Qt::ItemFlags flags = item_->flags();
        if (!(flags & Qt::ItemIsEnabled) || !view_->isEnabled()) s.disabled = true;
        if (flags & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
        }
        s.selected = item_->isSelected();
        s.active = view_->currentItem() == item_;
        s.focused = s.active && view_->hasFocus();
        if (item_->isHidden() ||
            !view_->viewport()->rect().intersects(view_->visualItemRect(item_)))
            s.invisible = true;
        if (item_->childCount() > 0) {
            s.expandable = true;
            s.expanded = item_->isExpanded();
            s.collapsed = !s.expanded;
        }
        if (flags & Qt::ItemIsUserCheckable) {
            s.checkable = true;
            // As the toolkit gives a tristate check box: partly checked is not checked.
            const Qt::CheckState check = item_->checkState(0);
            s.checked = check == Qt::Checked;
            s.checkStateMixed = check == Qt::PartiallyChecked;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // ---- Its action: a reader looks for "toggle" among a checkable item's actions.
    QStringList actionNames() const override {
        if (item_ && (item_->flags() & Qt::ItemIsUserCheckable)) return {kToggle()};
        return {};
    }
    void doAction(const QString& name) override {
        if (name != kToggle() || !item_ || !(item_->flags() & Qt::ItemIsUserCheckable)) return;
        // As a click on its box: the check box's change is what the tree's owner acts on.
        item_->setCheckState(0, item_->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QTreeWidgetItem* item() const { return item_; }
    void forget() { item_ = nullptr; }
    // The check last told, and whether it changed since.
    bool checkChanged() {
        const int now = item_ ? int(item_->checkState(0)) : -1;
        return std::exchange(told_, now) != now;
    }

  private:
    static QString kToggle() { return QStringLiteral("toggle"); }
    QTreeWidgetItem* item_;
    int told_ = -2;
};

// The tree's heading, which it does not show: the toolkit numbers the nodes of the focus and the
// selection it tells after it.
class HeadingReader : public PartReader {
  public:
    explicit HeadingReader(TreeView* view) : PartReader(view) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && view_ ? view_->accessibleName() : QString();
    }
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
};

// The tree: its heading, then its nodes in the order shown, the expanded ones' children with
// them; a node's index is its row's plus one, as the toolkit tells it.
class TreeReader : public QAccessibleWidget {
  public:
    explicit TreeReader(TreeView* view) : QAccessibleWidget(view, QAccessible::Tree) {
        heading_ = QAccessible::registerAccessibleInterface(new HeadingReader(view));
    }
    ~TreeReader() override {
        QAccessible::deleteAccessibleInterface(heading_);
        for (QAccessible::Id id : std::as_const(ids_)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        int rows = 0;
        for (QModelIndex i = first(); i.isValid(); i = view()->indexBelow(i)) ++rows;
        return rows + 1;
    }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::accessibleInterface(heading_);
        QModelIndex i = first();
        for (int row = 1; row < index && i.isValid(); ++row) i = view()->indexBelow(i);
        return i.isValid() ? nodeOf(view()->itemFromIndex(i)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == QAccessible::accessibleInterface(heading_)) return 0;
        auto* node = dynamic_cast<const NodeReader*>(child);
        if (!node || !node->item()) return -1;
        QModelIndex i = view()->indexFromItem(node->item());
        if (!i.isValid()) return -1;
        int index = 1;
        while ((i = view()->indexAbove(i)).isValid()) ++index;
        return index;
    }
    QAccessibleInterface* focusChild() const override {
        QTreeWidgetItem* current = view()->currentItem();
        return current && view()->hasFocus() ? nodeOf(current) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = view()->viewport()->mapFromGlobal(QPoint(x, y));
        QTreeWidgetItem* item = view()->itemAt(at);
        return item ? nodeOf(item) : nullptr;
    }

    // The reader of `item`, made once.
    NodeReader* nodeOf(QTreeWidgetItem* item) const {
        if (NodeReader* known = readerOf(item)) return known;
        auto* node = new NodeReader(view(), item);
        ids_.insert(item, QAccessible::registerAccessibleInterface(node));
        node->checkChanged();
        return node;
    }
    NodeReader* readerOf(const QTreeWidgetItem* item) const {
        const auto it = ids_.constFind(item);
        return it == ids_.constEnd()
                   ? nullptr
                   : static_cast<NodeReader*>(QAccessible::accessibleInterface(*it));
    }
    void gone(const QTreeWidgetItem* item) {
        if (const auto it = ids_.constFind(item); it != ids_.constEnd()) {
            QAccessible::deleteAccessibleInterface(*it);
            ids_.erase(it);
        }
    }

  private:
    TreeView* view() const { return static_cast<TreeView*>(widget()); }
    QModelIndex first() const {
        QTreeWidgetItem* top = view()->topLevelItemCount() ? view()->topLevelItem(0) : nullptr;
        QModelIndex i = top ? view()->indexFromItem(top) : QModelIndex();
        while (i.isValid() && view()->isRowHidden(i.row(), i.parent())) i = view()->indexBelow(i);
        return i;
    }

    QAccessible::Id heading_ = 0;
    mutable QHash<const QTreeWidgetItem*, QAccessible::Id> ids_;
};

QAccessibleInterface* treeReaderFactory(const QString&, QObject* object) {
    if (auto* view = qobject_cast<TreeView*>(object)) return new TreeReader(view);
    return nullptr;
}

// The reader of `view`, where one reads it.
TreeReader* readerOf(TreeView* view) {
    if (!QAccessible::isActive()) return nullptr;
    return dynamic_cast<TreeReader*>(QAccessible::queryAccessibleInterface(view));
}

}  // namespace

TreeNode::TreeNode(const QString& key, const QString& text)
    : QTreeWidgetItem(QStringList{text}), key_(key) {}

void TreeNode::setSelected(bool on) {
    if (on && treeWidget()) treeWidget()->setCurrentItem(this);
    QTreeWidgetItem::setSelected(on);
}

TreeView::TreeView(QWidget* parent) : Ctl<QTreeWidget>(parent) {
    static const bool readable = (QAccessible::installFactory(treeReaderFactory), true);
    (void)readable;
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
    // A node's check changed: told as its state, to a reader that has read the node. A reader
    // says no check of a node that opens (it takes it for the opening's), so the node with the
    // focus that has children is told as a node come anew, with its state.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        TreeReader* tree = readerOf(this);
        NodeReader* node = tree ? tree->readerOf(item) : nullptr;
        if (!node || !node->checkChanged()) return;
        if (item->childCount() > 0 && item == currentItem() && hasFocus()) {
            tree->gone(item);
            QMetaObject::invokeMethod(
                this,
                [this, item] {
                    TreeReader* tree = readerOf(this);
                    if (!tree || item != currentItem() || !hasFocus()) return;
                    QAccessibleEvent focus(this, QAccessible::Focus);
                    focus.setChild(tree->indexOfChild(tree->nodeOf(item)));
                    QAccessible::updateAccessibility(&focus);
                },
                Qt::QueuedConnection);
            return;
        }
        QAccessible::State changed;
        changed.checked = true;
        changed.checkStateMixed = true;
        QAccessibleStateChangeEvent told(node, changed);
        QAccessible::updateAccessibility(&told);
    });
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
    if (TreeReader* tree = readerOf(this)) tree->gone(item);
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
    for (int i = 0; i < topLevelItemCount(); ++i) forget(topLevelItem(i));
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
