#pragma once
// A part of a control that a screen reader finds and that is no widget and has no parts of its
// own: a tree's node, its label and its heading (TreeView.h), the link the keys are on in a text
// read as a document (EditReader.h). Its control is its parent and gives it its window; it is
// valid while the control lives, and has no text a reader may set.

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace forms {

class LeafReader : public QAccessibleInterface {
  public:
    explicit LeafReader(QWidget* control) : control_(control) {}

    bool isValid() const override { return control_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return control_ ? control_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return control_ ? QAccessible::queryAccessibleInterface(control_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

  protected:
    // The control, nullptr once it is gone.
    QWidget* control() const { return control_; }

  private:
    QPointer<QWidget> control_;
};

}  // namespace forms
