#include "forms/TreeView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <utility>

#include "forms/LeafReader.h"
#include "forms/focus/FocusMark.h"
#include "vb/Err.h"

namespace forms {

namespace {

// A part of the tree a reader finds (a node, its label, the heading).
class PartReader : public LeafReader {
  public:
    explicit PartReader(TreeView* view) : LeafReader(view) {}
    QRect rect() const override { return {}; }

  protected:
    TreeView* view() const { return static_cast<TreeView*>(control()); }
};

// A node's text, which names it for a reader (the node is labelled by it): a reader says a
// checkable item's name before its check, and where the item has a name of its own, again after
// it.
class LabelReader : public PartReader {
  public:
    LabelReader(TreeView* view, const QPersistentModelIndex& node)
        : PartReader(view), node_(node) {}
    bool isValid() const override { return view() && node_.isValid(); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? node_.data(Qt::DisplayRole).toString() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }

  private:
    QPersistentModelIndex node_;
};

// A node as a reader finds it: a tree item, checkable where its check box is the clerk's. It
// follows its row of the tree's model, and is no longer valid once the row is gone.
class NodeReader : public PartReader, public QAccessibleActionInterface {
  public:
    NodeReader(TreeView* view, const QModelIndex& node)
        : PartReader(view),
          node_(node),
          label_(QAccessible::registerAccessibleInterface(new LabelReader(view, node_))),
          told_(check()) {}
    ~NodeReader() override { QAccessible::deleteAccessibleInterface(label_); }

    bool isValid() const override { return view() && node_.isValid(); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description) return node_.data(Qt::ToolTipRole).toString();
        return {};  // named by its label
    }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        if (!(match & QAccessible::Label)) return {};
        return {{QAccessible::accessibleInterface(label_), QAccessible::Label}};
    }
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = view()->visualRect(node_);
        return QRect(view()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        const Qt::ItemFlags flags = node_.flags();
        if (!(flags & Qt::ItemIsEnabled) || !view()->isEnabled()) s.disabled = true;
        if (flags & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
        }
        s.selected = view()->selectionModel()->isSelected(node_);
        s.active = view()->currentIndex() == node_;
        s.focused = s.active && view()->hasFocus();
        if (!view()->viewport()->rect().intersects(view()->visualRect(node_))) s.invisible = true;
        if (view()->model()->hasChildren(node_)) {
            s.expandable = true;
            s.expanded = view()->isExpanded(node_);
            s.collapsed = !s.expanded;
        }
        if (checkable()) {
            s.checkable = true;
            // As the toolkit gives a tristate check box: partly checked is not checked.
            s.checked = check() == Qt::Checked;
            s.checkStateMixed = check() == Qt::PartiallyChecked;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // ---- Its action: a reader looks for "toggle" among a checkable item's actions.
    QStringList actionNames() const override {
        return checkable() ? QStringList{kToggle()} : QStringList();
    }
    void doAction(const QString& name) override {
        if (name != kToggle() || !checkable()) return;
        // As a click on its box: the check box's change is what the tree's owner acts on.
        view()->model()->setData(node_, check() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                 Qt::CheckStateRole);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QModelIndex node() const { return node_; }
    // The check last told, and whether it changed since.
    bool checkChanged() {
        const int now = check();
        return std::exchange(told_, now) != now;
    }

  private:
    static QString kToggle() { return QStringLiteral("toggle"); }
    bool checkable() const { return isValid() && (node_.flags() & Qt::ItemIsUserCheckable); }
    int check() const { return isValid() ? node_.data(Qt::CheckStateRole).toInt() : -1; }

    QPersistentModelIndex node_;
    QAccessible::Id label_;
    int told_;
};

// The tree's heading, which it does not show: the toolkit numbers the nodes of the focus and the
// selection it tells after it.
class HeadingReader : public PartReader {
  public:
    explicit HeadingReader(TreeView* view) : PartReader(view) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && view() ? view()->accessibleName() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = true;
        return s;
    }
};

// The tree: its heading, then its nodes in the order shown, the expanded ones' children with
// them; a node's index is its row's plus one, as the toolkit tells it. The readers of the nodes
// are kept by their rows' identity in the model and made again where a row's reader no longer
// follows it (its row gone, the identity taken by another).
class TreeReader : public QAccessibleWidget {
  public:
    explicit TreeReader(TreeView* view)
        : QAccessibleWidget(view, QAccessible::Tree),
          heading_(QAccessible::registerAccessibleInterface(new HeadingReader(view))) {}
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
        return i.isValid() ? nodeOf(i) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == QAccessible::accessibleInterface(heading_)) return 0;
        auto* node = dynamic_cast<const NodeReader*>(child);
        return node ? indexOf(node->node()) : -1;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        return current.isValid() && view()->hasFocus() ? nodeOf(current) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? nodeOf(at) : nullptr;
    }

    // The place of `node` among the tree's children (-1 where it is not shown).
    int indexOf(QModelIndex node) const {
        if (!node.isValid() || view()->isRowHidden(node.row(), node.parent())) return -1;
        int index = 1;
        while ((node = view()->indexAbove(node)).isValid()) ++index;
        return index;
    }
    // The reader of `node`, made once.
    NodeReader* nodeOf(const QModelIndex& node) const {
        if (NodeReader* known = readerOf(node)) return known;
        if (const auto stale = ids_.constFind(node.internalPointer()); stale != ids_.constEnd())
            QAccessible::deleteAccessibleInterface(*stale);
        auto* reader = new NodeReader(view(), node);
        ids_.insert(node.internalPointer(), QAccessible::registerAccessibleInterface(reader));
        return reader;
    }
    // The reader of `node` where one was made; nullptr else.
    NodeReader* readerOf(const QModelIndex& node) const {
        const auto it = ids_.constFind(node.internalPointer());
        if (it == ids_.constEnd()) return nullptr;
        auto* reader = static_cast<NodeReader*>(QAccessible::accessibleInterface(*it));
        return reader && reader->node() == node ? reader : nullptr;
    }
    // `node`'s reader made again: a reader takes it for a node come anew.
    void renew(const QModelIndex& node) {
        if (const auto it = ids_.constFind(node.internalPointer()); it != ids_.constEnd()) {
            QAccessible::deleteAccessibleInterface(*it);
            ids_.erase(it);
        }
    }

  private:
    TreeView* view() const { return static_cast<TreeView*>(widget()); }
    QModelIndex first() const {
        QModelIndex i = view()->model()->index(0, 0, view()->rootIndex());
        while (i.isValid() && view()->isRowHidden(i.row(), i.parent())) i = view()->indexBelow(i);
        return i;
    }

    QAccessible::Id heading_;
    // By the identity of each node's row in the model (never read through).
    mutable QHash<const void*, QAccessible::Id> ids_;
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

// Tells a reader that the focus is on `view`'s current node.
void tellCurrent(TreeView* view) {
    TreeReader* tree = readerOf(view);
    if (!tree || !view->hasFocus()) return;
    const int index = tree->indexOf(view->currentIndex());
    if (index < 0) return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(index);
    QAccessible::updateAccessibility(&focus);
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
    // A node opened or closed, and a check changed, told to a reader. The bus passes no change
    // of a node's opening, and a reader says no check of a node that opens (it takes it for the
    // opening's): such a change of the node with the focus is told as the node come anew, with
    // its state. A check of any other node the reader has read is told as its state's change,
    // which a reader says of the node it is on.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        tellAnew(item);
        emit Expand(static_cast<TreeNode*>(item));
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        tellAnew(item);
        emit Collapse(static_cast<TreeNode*>(item));
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        TreeReader* tree = readerOf(this);
        NodeReader* node = tree ? tree->readerOf(indexFromItem(item)) : nullptr;
        if (!node || !node->checkChanged()) return;
        if (item->childCount() > 0 && item == currentItem() && hasFocus()) return tellAnew(item);
        QAccessible::State changed;
        changed.checked = true;
        changed.checkStateMixed = true;
        QAccessibleStateChangeEvent told(node, changed);
        QAccessible::updateAccessibility(&told);
    });
}

void TreeView::tellAnew(QTreeWidgetItem* item) {
    TreeReader* tree = readerOf(this);
    if (!tree || item != currentItem() || !hasFocus()) return;
    tree->renew(indexFromItem(item));
    QMetaObject::invokeMethod(
        this, [this] { tellCurrent(this); }, Qt::QueuedConnection);
}

void TreeView::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    // The tree's own focus is told once this returns; its current node's after it, so that a
    // reader says the node the keys are on as it comes into the tree.
    QMetaObject::invokeMethod(
        this, [this] { tellCurrent(this); }, Qt::QueuedConnection);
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
    if (TreeReader* tree = readerOf(this)) tree->renew(indexFromItem(item));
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
