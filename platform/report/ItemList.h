#pragma once
// The Sections of a report and the Controls of a section: found by 1-based index or by name
// without regard to case. A name or index the report does not have raises vb::Err 9.

#include <QString>
#include <memory>
#include <vector>

#include "vb/Err.h"

namespace report {

template <class T>
class ItemList {
  public:
    // `what` ("Section", "Control") and `owner` (where it was looked for) go into the error text.
    ItemList(const std::vector<std::unique_ptr<T>>& items, const char* what, const QString& owner)
        : items_(&items), what_(what), owner_(owner) {}

    int Count() const { return int(items_->size()); }

    T& Item(int index) const {
        if (index < 1 || index > Count()) {
            throw vb::Err(vb::errnum::SubscriptOutOfRange, QStringLiteral("%1 %2 not found in %3")
                                                               .arg(QString::fromLatin1(what_))
                                                               .arg(index)
                                                               .arg(owner_)
                                                               .toStdString());
        }
        return *(*items_)[index - 1];
    }

    T& Item(const QString& name) const {
        if (T* found = find(name)) return *found;
        throw vb::Err(vb::errnum::SubscriptOutOfRange,
                      QStringLiteral("%1 '%2' not found in %3")
                          .arg(QString::fromLatin1(what_), name, owner_)
                          .toStdString());
    }

    T& operator()(int index) const { return Item(index); }
    T& operator()(const QString& name) const { return Item(name); }

    T* find(const QString& name) const {
        for (const auto& item : *items_)
            if (item->Name().compare(name, Qt::CaseInsensitive) == 0) return item.get();
        return nullptr;
    }

    class iterator {
      public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit iterator(Base it) : it_(it) {}
        T& operator*() const { return **it_; }
        T* operator->() const { return it_->get(); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }

      private:
        Base it_;
    };
    iterator begin() const { return iterator(items_->begin()); }
    iterator end() const { return iterator(items_->end()); }

  private:
    const std::vector<std::unique_ptr<T>>* items_;
    const char* what_;
    QString owner_;
};

}  // namespace report
