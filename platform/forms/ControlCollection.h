#pragma once
// The Controls collection of a form or page: every control inside it in creation order (frames,
// picture boxes and their contents included; a nested page counts as one control). Names are
// found without regard to case; elements of a control array by name and Index.

#include <QList>
#include <QString>
#include <QWidget>

#include "forms/Control.h"

namespace forms {

class ControlCollection {
  public:
    explicit ControlCollection(const QWidget* root);

    int Count() const { return static_cast<int>(items_.size()); }
    Control* Item(int position) const;  // 0-based; vb::Err 9 past the end
    Control* operator[](int position) const { return Item(position); }

    // The control of that name (with an index, that element of the control array; without, the
    // first control of the name), or nullptr.
    Control* find(const QString& name, int index = -1) const;
    // As find, but a missing name raises vb::Err 730 ("Control 'x' not found").
    Control* Item(const QString& name, int index = -1) const;
    Control* operator()(const QString& name, int index = -1) const { return Item(name, index); }

    // Typed look-up: nullptr when missing or of another kind.
    template <class T>
    T* get(const QString& name, int index = -1) const {
        return dynamic_cast<T*>(find(name, index));
    }

    // The elements of a control array ordered by Index.
    QList<Control*> Array(const QString& name) const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    QList<Control*> items_;
};

}  // namespace forms
