// The export screen; the contract is in frmExport.h.
#include "app/export/frmExport.h"

#include <QKeyEvent>
#include <QTreeWidget>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/export/ExportRun.h"
#include "forms/Buttons.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/TreeView.h"

namespace app::exporting {

namespace {

Qt::CheckState checkOf(Check c) {
    return c == Check::All ? Qt::Checked : c == Check::Some ? Qt::PartiallyChecked : Qt::Unchecked;
}

void tell(const char* text, const char* title = "Rollwerk") {
    forms::MsgBox(text, forms::vbInformation, title);
}

}  // namespace

frmExport::frmExport(const clsGlobalParam& gparam, bool pyP2, bool pyAnnual, QWidget* parent)
    : forms::Form(parent), selection_(gparam, pyP2), pyP2_(pyP2), pyAnnual_(pyAnnual) {
    setName("frmExport");
    setCaption("Export Certified");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Move(0, 0, 9360, 5445);
    tvwLEA = new forms::TreeView(client());
    tvwLEA->setName("tvwLEA");
    tvwLEA->Move(240, 240, 4335, 4695);
    tvwProgram = new forms::TreeView(client());
    tvwProgram->setName("tvwProgram");
    tvwProgram->Move(4800, 240, 4335, 4695);
    cmdStart = new forms::CommandButton(client());
    cmdStart->setName("cmdStart");
    cmdStart->setCaption("&Export");
    cmdStart->Move(6720, 5040, 1152, 312);
    Cancel = new forms::CommandButton(client());
    Cancel->setName("Cancel");
    Cancel->setCaption("&Cancel");
    Cancel->setCancel(true);
    Cancel->Move(7983, 5040, 1152, 312);
    setTabOrder(tvwLEA, tvwProgram);
    setTabOrder(tvwProgram, cmdStart);
    setTabOrder(cmdStart, Cancel);
    QObject::connect(cmdStart, &forms::CommandButton::Click, this, [this] { cmdStart_Click(); });
    QObject::connect(Cancel, &forms::CommandButton::Click, this, [this] { Cancel_Click(); });
    for (forms::TreeView* view : {tvwLEA, tvwProgram}) {
        view->setHeaderHidden(true);
        view->installEventFilter(this);
        QObject::connect(view, &QTreeWidget::itemChanged, this,
                         [this, view](QTreeWidgetItem* item, int) { pictureClicked(*view, item); });
    }
}

frmExport::~frmExport() = default;

SelectionTree& frmExport::treeOf(forms::TreeView& view) {
    return &view == tvwLEA ? selection_.leaTree() : selection_.programTree();
}

void frmExport::Form_Load() {
    selection_.load();
    fill(*tvwLEA, selection_.leaTree());
    fill(*tvwProgram, selection_.programTree());
}

void frmExport::fill(forms::TreeView& view, const SelectionTree& tree) {
    showing_ = true;
    view.ClearNodes();
    for (int i = 0; i < tree.count(); ++i) {
        const SelNode& n = tree.node(i);
        const QString parent =
            n.parent < 0 ? QString() : QString::fromStdString(tree.node(n.parent).key);
        forms::TreeNode* node = view.AddNode(parent, QString::fromStdString(n.key),
                                             QString::fromStdString(n.text));
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        node->setCheckState(0, checkOf(n.state));
    }
    for (int i = 0; i < tree.count(); ++i)
        view.Node(QString::fromStdString(tree.node(i).key))->setExpanded(tree.node(i).expanded);
    showing_ = false;
}

void frmExport::show(forms::TreeView& view, const SelectionTree& tree) {
    showing_ = true;
    for (int i = 0; i < tree.count(); ++i)
        if (forms::TreeNode* node = view.Node(QString::fromStdString(tree.node(i).key)))
            node->setCheckState(0, checkOf(tree.node(i).state));
    showing_ = false;
}

// The check box's own change is only the signal: the model decides every node's state.
void frmExport::pictureClicked(forms::TreeView& view, QTreeWidgetItem* item) {
    if (showing_ || !item) return;
    SelectionTree& tree = treeOf(view);
    const int i = tree.find(static_cast<forms::TreeNode*>(item)->Key().toStdString());
    if (i >= 0) selection_.clickPicture(tree, i);
    show(view, tree);
}

bool frmExport::eventFilter(QObject* watched, QEvent* event) {
    auto* view = watched == tvwLEA ? tvwLEA : watched == tvwProgram ? tvwProgram : nullptr;
    if (view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc, Enter and Tab go on to the window (Esc is Cancel).
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            if (key->text() == " ") {
                // The current node, as a click on its picture: the keyboard's current node
                // need not be selected.
                if (auto* current = static_cast<forms::TreeNode*>(view->currentItem())) {
                    SelectionTree& tree = treeOf(*view);
                    const int i = tree.find(current->Key().toStdString());
                    if (i >= 0) selection_.clickPicture(tree, i);
                    show(*view, tree);
                }
            }
            return true;  // typing never moves the selection
        }
    }
    return forms::Form::eventFilter(watched, event);
}

void frmExport::cmdStart_Click() {
    SelectionTree& leas = selection_.leaTree();
    SelectionTree& programs = selection_.programTree();
    if (leas.node(0).state == Check::None) return tell("Select one or more LEA(s) and try again");
    if (programs.node(0).state == Check::None)
        return tell("Select one or more program(s) and try again");
    if (!ExportSelection::treesAreBalanced(leas, programs))
        return tell("Make proper selections and try again");
    const int16_t exportType = ExportSelection::getExportType(leas);
    if (exportType == 0) return tell("Select one or more LEA(s) and try again");
    if (exportType == 3)
        return tell("SELPA data cannot be exported along with other data. ", "Export Certified");
    setMousePointer(forms::vbHourglass);
    const ExportRunArgs args = selection_.startArgs(pyP2_ || pyAnnual_);
    setEnabled(false);
    ExportCertified(selection_, args);
    setEnabled(true);
    setMousePointer(forms::vbDefault);
}

void frmExport::Cancel_Click() { Unload(); }

}  // namespace app::exporting
