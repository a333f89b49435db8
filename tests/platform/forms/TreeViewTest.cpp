// The tree view as a screen reader finds it: its nodes in the order shown, each a tree item named
// by its label; a node with a check box checkable, checked, not checked or partly checked as the
// toolkit gives a tristate check box, and checked or cleared by its "toggle" action as by a click
// on its box; a node's reader whose row is gone reads nothing.

#include <gtest/gtest.h>

#include <QAccessible>

#include "forms/TreeView.h"

using namespace forms;

namespace {

struct Tree {
    Tree() {
        view.resize(300, 200);
        for (const auto& [parent, key] : {std::pair{"", "all"}, std::pair{"all", "a"},
                                          std::pair{"all", "b"}, std::pair{"", "other"}}) {
            TreeNode* node = view.AddNode(QString::fromLatin1(parent), QString::fromLatin1(key),
                                          QStringLiteral("Node ") + QString::fromLatin1(key));
            node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            node->setCheckState(0, Qt::Unchecked);
        }
        view.Node("all")->setExpanded(true);
        view.show();
    }
    QAccessibleInterface* reader() { return QAccessible::queryAccessibleInterface(&view); }
    // The reader of the node shown `row`-th.
    QAccessibleInterface* row(int row) { return reader()->child(row + 1); }
    TreeView view;
};

// What a reader reads as a node's name: its label's.
QString labelOf(QAccessibleInterface* node) {
    const auto labels = node->relations(QAccessible::Label);
    return labels.size() == 1 && labels.front().first
               ? labels.front().first->text(QAccessible::Name)
               : QStringLiteral("<%1 labels>").arg(labels.size());
}

TEST(TreeViewReader, NodesAreTreeItemsInTheOrderShownWithTheirChecks) {
    Tree t;
    t.view.Node("a")->setCheckState(0, Qt::Checked);
    t.view.Node("all")->setCheckState(0, Qt::PartiallyChecked);
    ASSERT_EQ(t.reader()->role(), QAccessible::Tree);
    // The heading the toolkit counts the nodes after, then the four nodes; "all" is open.
    ASSERT_EQ(t.reader()->childCount(), 5);
    struct Row {
        const char* name;
        bool checked, mixed, expandable;
    };
    const Row rows[] = {{"Node all", false, true, true},
                        {"Node a", true, false, false},
                        {"Node b", false, false, false},
                        {"Node other", false, false, false}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].name);
        QAccessibleInterface* node = t.row(i);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::TreeItem);
        EXPECT_EQ(labelOf(node), QString::fromLatin1(rows[i].name));
        EXPECT_EQ(t.reader()->indexOfChild(node), i + 1);
        const QAccessible::State s = node->state();
        EXPECT_TRUE(s.checkable);
        EXPECT_EQ(bool(s.checked), rows[i].checked);
        EXPECT_EQ(bool(s.checkStateMixed), rows[i].mixed);
        EXPECT_EQ(bool(s.expandable), rows[i].expandable);
        ASSERT_TRUE(node->actionInterface());
        EXPECT_EQ(node->actionInterface()->actionNames(), QStringList{QStringLiteral("toggle")});
    }
    // Closed, its children are no longer shown rows.
    t.view.Node("all")->setExpanded(false);
    EXPECT_EQ(t.reader()->childCount(), 3);
    EXPECT_EQ(labelOf(t.row(1)), QStringLiteral("Node other"));
}

TEST(TreeViewReader, ANodesReaderWhoseRowIsGoneReadsNothing) {
    Tree t;
    QAccessibleInterface* other = t.row(3);
    ASSERT_TRUE(other && other->isValid());
    ASSERT_EQ(labelOf(other), QStringLiteral("Node other"));
    // The item deleted by the toolkit's own call, not the tree's RemoveNode.
    delete t.view.takeTopLevelItem(1);
    EXPECT_FALSE(other->isValid());
    EXPECT_FALSE(other->state().checkable);
    EXPECT_EQ(t.reader()->indexOfChild(other), -1);
    // The row shown last now is another node's, read by a reader of its own.
    EXPECT_EQ(labelOf(t.row(2)), QStringLiteral("Node b"));
}

TEST(TreeViewReader, ToggleChecksANodeAsAClickOnItsBoxAndANodeWithoutABoxHasNone) {
    Tree t;
    QList<QTreeWidgetItem*> changed;
    QObject::connect(&t.view, &QTreeWidget::itemChanged,
                     [&](QTreeWidgetItem* item, int) { changed << item; });
    QAccessibleInterface* b = t.row(2);
    ASSERT_TRUE(b && b->actionInterface());
    b->actionInterface()->doAction(QStringLiteral("toggle"));
    EXPECT_EQ(t.view.Node("b")->checkState(0), Qt::Checked);
    EXPECT_TRUE(b->state().checked);
    b->actionInterface()->doAction(QStringLiteral("toggle"));
    EXPECT_EQ(t.view.Node("b")->checkState(0), Qt::Unchecked);
    // The tree's owner hears each as the box's change.
    EXPECT_EQ(changed, (QList<QTreeWidgetItem*>{t.view.Node("b"), t.view.Node("b")}));

    t.view.Node("other")->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    QAccessibleInterface* other = t.row(3);
    EXPECT_FALSE(other->state().checkable);
    EXPECT_TRUE(other->actionInterface()->actionNames().isEmpty());
    other->actionInterface()->doAction(QStringLiteral("toggle"));
    EXPECT_EQ(t.view.Node("other")->checkState(0), Qt::Unchecked);
}

}  // namespace
