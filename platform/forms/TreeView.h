#pragma once
#include <QHash>
#include <QTreeWidget>

#include "forms/Control.h"

namespace forms {

// A node of a tree view: Key (unique in the tree, case counts), Text, Tag, Parent, Expanded,
// Selected.
class TreeNode : public QTreeWidgetItem {
  public:
    TreeNode(const QString& key, const QString& text);

    QString Key() const { return key_; }
    QString Text() const { return text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }
    TreeNode* Parent() const { return static_cast<TreeNode*>(parent()); }
    int Children() const { return childCount(); }
    TreeNode* Child(int i) const { return static_cast<TreeNode*>(child(i)); }
    bool Expanded() const { return isExpanded(); }
    void setExpanded(bool on) { QTreeWidgetItem::setExpanded(on); }
    bool Selected() const { return isSelected(); }
    void setSelected(bool on);

  private:
    QString key_;
    QString tag_;
};

// A tree view. NodeClick is raised when the user clicks a node; choosing a node from code
// (setSelectedItem) raises nothing, as in the designs. The focus shows as every list's does
// (forms/focus/FocusMark.h).
//
// A screen reader reads its nodes as tree items, each named by its label (its text: a reader says
// a checkable item's name before its check, and an item's own name again after it); a node with
// a check box as a checkable item, checked, not checked, or partly checked as the toolkit gives a
// tristate check box, with a "toggle" action that checks it as a click on its box does. A node's
// reader follows its row of the model and reads nothing once the row is gone. As the focus comes
// into the tree the reader is told of its current node after the tree. A change of a node's check
// is told as the node's state change, which a reader says for the node it is on; what the
// accessibility bus passes no change of (a node opened or closed) or a reader says nothing of (the
// check of a node that opens) is told, for the node with the focus, as the node come anew with its
// state. (The toolkit's own reading of a tree gives a checked node but neither a partly checked
// one nor a "toggle" action a reader knows, its "Toggle" selects the node, and it tells no change
// of a node's check.)
class TreeView : public Ctl<QTreeWidget> {
    Q_OBJECT
  public:
    explicit TreeView(QWidget* parent = nullptr);

    // A node at the root (empty parentKey) or as the last child of parentKey. A used key raises
    // vb::Err 35602, an unknown parent key vb::Err 35601.
    TreeNode* AddNode(const QString& parentKey, const QString& key, const QString& text);
    TreeNode* Node(const QString& key) const;  // nullptr when there is none
    void RemoveNode(const QString& key);
    void ClearNodes();
    int NodeCount() const { return static_cast<int>(byKey_.size()); }

    TreeNode* SelectedItem() const;
    void setSelectedItem(TreeNode* node);

  signals:
    void NodeClick(forms::TreeNode* node);
    void Expand(forms::TreeNode* node);
    void Collapse(forms::TreeNode* node);
    void DblClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void forget(QTreeWidgetItem* item);
    void tellAnew(QTreeWidgetItem* item);
    QHash<QString, TreeNode*> byKey_;
};

}  // namespace forms
