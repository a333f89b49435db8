// What the file dialogs list and how they show it (FileDialogView.h).
#include "forms/FileDialogView.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "forms/ItemTips.h"

namespace forms {

namespace {

// One filter of a windows-style filter string.
struct Filter {
    QString caption;  // as the dialog shows it: "Export Files (RollwerkV*)"
    bool withoutExtension = false;
};

// The Qt patterns of one filter's windows patterns: "*.*" is "*", "name.*" both "name" and
// "name.*", "name*.*" and "name*." the prefix "name*" (the second without an extension, which
// `withoutExtension` says when every pattern of the filter is of that kind).
QStringList qtPatterns(const QString& vbPatterns, bool& withoutExtension) {
    QStringList out;
    int bare = 0, all = 0;
    for (const QString& part : vbPatterns.split(';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty()) continue;
        ++all;
        if (pattern.endsWith('.') && !pattern.endsWith(QLatin1String(".."))) {
            ++bare;
            out << pattern.chopped(1);
            continue;
        }
        if (!pattern.endsWith(QLatin1String(".*"))) {
            out << pattern;
            continue;
        }
        const QString name = pattern.chopped(2);
        if (name.isEmpty() || name.endsWith('*')) {
            out << (name.isEmpty() ? QStringLiteral("*") : name);
        } else {
            out << name << pattern;
        }
    }
    out.removeDuplicates();
    withoutExtension = all > 0 && bare == all;
    return out;
}

std::vector<Filter> filtersOf(const QString& vbFilter) {
    std::vector<Filter> out;
    const QStringList parts = vbFilter.split('|');
    static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        Filter f;
        QString caption = parts[i].trimmed();
        const QString patterns = qtPatterns(parts[i + 1], f.withoutExtension).join(' ');
        caption.remove(trailingGroup);
        f.caption = QStringLiteral("%1 (%2)").arg(caption, patterns);
        out.push_back(f);
    }
    return out;
}

// Between the dialog's model and its views: while a filter of names without an extension is
// selected, a file whose name has a dot is not listed. Sorting stays the model's own (by size,
// type and date as the dialog sorts them).
class WithoutExtension : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setActive(bool on) {
        if (on == active_) return;
        active_ = on;
        invalidateFilter();
    }
    void sort(int column, Qt::SortOrder order) override {
        if (sourceModel()) sourceModel()->sort(column, order);
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!active_) return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex item = sourceModel()->index(row, 0, parent);
        if (!files || files->isDir(item)) return true;
        return !files->fileName(item).contains('.');
    }

  private:
    bool active_ = false;
};

}  // namespace

QStringList setNameFilters(QFileDialog& dialog, const QString& vbFilter, int filterIndex) {
    const std::vector<Filter> filters = filtersOf(vbFilter);
    QStringList captions;
    QStringList bare;
    for (const Filter& f : filters) {
        captions << f.caption;
        if (f.withoutExtension) bare << f.caption;
    }
    if (captions.isEmpty()) return captions;
    dialog.setNameFilters(captions);
    if (!bare.isEmpty()) {
        auto* proxy = new WithoutExtension(&dialog);
        dialog.setProxyModel(proxy);
        QPointer<QFileDialog> d(&dialog);
        auto follow = [d, proxy, bare] {
            if (d) proxy->setActive(bare.contains(d->selectedNameFilter()));
        };
        // The filter the clerk or the program picks; the dialog's own combo box says which.
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            QObject::connect(types, &QComboBox::currentIndexChanged, proxy, follow);
        dialog.selectNameFilter(captions.value(std::max(0, filterIndex - 1)));
        follow();
    } else {
        dialog.selectNameFilter(captions.value(std::max(0, filterIndex - 1)));
    }
    return captions;
}

void fitColumns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"))) tipCutItems(*list);
    if (!tree || !tree->model()) return;
    tipCutItems(*tree);
    // A name cut where it must be keeps its beginning: the edition, version, period, county and
    // LEA of an export file's name.
    tree->setTextElideMode(Qt::ElideRight);
    QPointer<QFileDialog> d(&dialog);
    QPointer<QTreeView> view(tree);
    auto pending = std::make_shared<bool>(false);
    auto fit = [d, view, pending] {
        *pending = false;
        if (!d || !view) return;
        QHeaderView* header = view->header();
        // The name, and the date last (the model's fourth column).
        for (int column : {0, 3})
            if (column < header->count()) view->resizeColumnToContents(column);
        // The dialog widens to its columns, never past the screen, and never narrows.
        const int need = header->length() + (d->width() - view->viewport()->width()) +
                         view->verticalScrollBar()->sizeHint().width();
        const QScreen* screen = d->screen();
        const int room = screen ? screen->availableGeometry().width() : need;
        if (need > d->width()) d->resize(std::min(need, room), d->height());
    };
    auto soon = [view, pending, fit] {
        if (*pending || !view) return;
        *pending = true;
        QTimer::singleShot(0, view, fit);
    };
    QAbstractItemModel* model = tree->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, tree, soon);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, tree, soon);
    QObject::connect(model, &QAbstractItemModel::modelReset, tree, soon);
    soon();
}

}  // namespace forms
