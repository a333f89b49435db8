// The certified import's file dialog as the toolkit shows it (its own dialog, offscreen), over a
// folder that holds an export file (whose name has no extension), a copy of it with an extension,
// a file with an extension and a file of another name: it opens on the export files, listing that
// file alone, and "All Files" lists all four. Its list shows the export file's whole name and
// whole dates; a name cut shows whole as its tool tip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include "ImportFixture.h"
#include "app/import/frmImport.h"
#include "forms/QtPresenter.h"
#include "support/TestPresenter.h"
#include "support/ToolTips.h"
#include "support/Wait.h"

namespace importtest {
namespace {

const QString kExportFile = QStringLiteral("RollwerkV4_05_2_98_98765_9801001_Dec_29_2026_10_15_00");
const QString kCopy = QStringLiteral("RollwerkV4_05_copy.txt");

// What one of the dialog's filters lists.
struct Listing {
    QString filter;
    QStringList names;  // sorted
};

// The names the dialog's list shows, sorted.
QStringList shownIn(const QTreeView& view) {
    QStringList names;
    const QModelIndex root = view.rootIndex();
    for (int r = 0; r < view.model()->rowCount(root); ++r)
        names << view.model()->index(r, 0, root).data().toString();
    names.sort();
    return names;
}

// What the list shows of the export file: whether its name and date show whole, and the tool
// tip of its name once its column is made too narrow for it.
struct Columns {
    bool wholeName = false, wholeDate = false;
    QString tipWhole, tipCut;
};

// Opens the Qt presenter's dialog for `request` on `folder` and reads what each of its filters
// lists, the last one ("All Files") first: once it shows every file of the folder, the model has
// read the folder, and each other filter is read when it shows what `expected` gives for it (or
// as it stands when it never does). The filter the dialog opened on comes first in the answer.
std::vector<Listing> listings(forms::FileDialogRequest request, const QString& folder,
                              const std::vector<QStringList>& expected, QString& openedOn,
                              Columns& columns) {
    request.initDir = folder;
    std::vector<Listing> out;
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = nullptr;
        rwtest::waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
            }
            return dialog != nullptr;
        });
        if (!dialog) return;
        QTreeView* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QStringList filters = dialog->nameFilters();
        openedOn = dialog->selectedNameFilter();
        if (view && !filters.isEmpty()) {
            out.resize(size_t(filters.size()));
            for (qsizetype i = filters.size() - 1; i >= 0; --i) {
                dialog->selectNameFilter(filters[i]);
                const QStringList want =
                    size_t(i) < expected.size() ? expected[size_t(i)] : QStringList();
                rwtest::waitFor([&] { return shownIn(*view) == want; });
                out[size_t(i)] = {filters[i], shownIn(*view)};
            }
            // On the export files again: the list shows the file's row.
            dialog->selectNameFilter(filters[0]);
            rwtest::waitFor([&] { return shownIn(*view) == QStringList{kExportFile}; });
            const QModelIndex root = view->rootIndex();
            const QModelIndex name = view->model()->index(0, 0, root);
            const QModelIndex date = view->model()->index(0, 3, root);
            auto whole = [&](const QModelIndex& i) {
                return rwtest::waitFor([&] {
                    return view->columnWidth(i.column()) >=
                           static_cast<QAbstractItemView*>(view)->sizeHintForColumn(i.column());
                });
            };
            columns.wholeName = whole(name);
            columns.wholeDate = whole(date);
            columns.tipWhole = rwtest::toolTipAt(*view, name);
            view->setColumnWidth(0, view->columnWidth(0) / 3);
            columns.tipCut = rwtest::toolTipAt(*view, name);
        }
        dialog->reject();
    });
    forms::QtPresenter qt;
    qt.fileDialog(request);
    return out;
}

class ImportFileDialog : public ImportTest {
  protected:
    void SetUp() override {
        ImportTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        for (const QString& name :
             {kExportFile, kCopy, QStringLiteral("notes.txt"), QStringLiteral("Other_file")}) {
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
    }
    QTemporaryDir folder;
};

TEST_F(ImportFileDialog, OpensListingTheExportFileAloneWholeAndAllFilesListsEveryFile) {
    // The request as the import window makes it.
    rwtest::TestPresenter scripted;
    scripted.answerFile(std::nullopt);
    program().BasePath = db.folder().string();
    app::frmImport window;
    window.cmdfile_Click();
    const auto asked = scripted.of(forms::ScriptedPresenter::Kind::FileDialog);
    ASSERT_EQ(asked.size(), 1u);
    // No pattern in the name box: it would name no file.
    EXPECT_EQ(asked[0].file.fileName.toStdString(), "");

    const struct {
        const char* filter;
        QStringList names;
    } rows[] = {
        {"Export Files (PellvaneV* RollwerkV* DorvickV*)", {kExportFile}},
        {"All Files (*)",
         {QStringLiteral("Other_file"), kExportFile, kCopy, QStringLiteral("notes.txt")}},
    };
    std::vector<QStringList> expected;
    for (const auto& row : rows) {
        QStringList sorted = row.names;
        sorted.sort();
        expected.push_back(sorted);
    }
    QString openedOn;
    Columns columns;
    const std::vector<Listing> shown =
        listings(asked[0].file, folder.path(), expected, openedOn, columns);
    ASSERT_EQ(shown.size(), std::size(rows));
    EXPECT_EQ(openedOn.toStdString(), rows[0].filter);
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(rows[i].filter);
        EXPECT_EQ(shown[i].filter.toStdString(), rows[i].filter);
        EXPECT_EQ(shown[i].names.join(", ").toStdString(), expected[i].join(", ").toStdString());
    }
    EXPECT_TRUE(columns.wholeName);
    EXPECT_TRUE(columns.wholeDate);
    EXPECT_EQ(columns.tipWhole.toStdString(), "");
    EXPECT_EQ(columns.tipCut.toStdString(), kExportFile.toStdString());
}

}  // namespace
}  // namespace importtest
