// The export screen; the contract is in frmExport.h.
#include "app/export/frmExport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "app/data/AppState.h"
#include "app/data/clsGlobalParam.h"
#include "app/export/ExportRun.h"
#include "forms/Buttons.h"
#include "forms/ItemTips.h"
#include "forms/Presenter.h"
#include "forms/Screen.h"
#include "forms/TreeView.h"
#include "forms/Twips.h"

namespace app::exporting {

namespace {

Qt::CheckState checkOf(Check c) {
    return c == Check::All ? Qt::Checked : c == Check::Some ? Qt::PartiallyChecked : Qt::Unchecked;
}

void tell(const char* text, const char* title = "Rollwerk") {
    forms::MsgBox(text, forms::vbInformation, title);
}

// The layout's margins (twips): the trees' left and top, the gap between them and the window's
// right edge; below the trees, the buttons' row.
constexpr int kMargin = 240, kGap = 225, kBelowTrees = 750, kButtonsUp = 405;
constexpr int kButtonWidth = 1152, kButtonHeight = 312, kButtonGap = 111;

// The width in pixels `view` needs to show its longest node whole, collapsed or not, with its
// frame and a vertical scroll bar.
int wholeWidth(forms::TreeView& view) {
    int widest = 0;
    for (QTreeWidgetItemIterator it(&view); *it; ++it) {
        int depth = view.rootIsDecorated() ? 1 : 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        widest = std::max(widest, depth * view.indentation() +
                                      view.sizeHintForIndex(view.indexFromItem(*it)).width());
    }
    return widest + 2 * view.frameWidth() + view.verticalScrollBar()->sizeHint().width();
}

}  // namespace

frmExport::frmExport(const clsGlobalParam& gparam, bool pyP2, bool pyAnnual, QWidget* parent)
    : forms::Form(parent), selection_(gparam, pyP2), pyP2_(pyP2), pyAnnual_(pyAnnual) {
    setName("frmExport");
    setCaption("Export Certified");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Move(0, 0, 9360, 5445);
    // Made wider, it can be made as narrow as designed again, never narrower.
    client()->setMinimumSize(forms::twipsToPixels(9360), forms::twipsToPixels(5445));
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
        // Whole names ("Charter School Block Grant Attendance - Elementary/High School" beside
        // the unified form's), scrolled sideways where the tree is narrower; a name that runs
        // past the tree's edge shows whole as its tool tip.
        view->header()->setStretchLastSection(false);
        view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        forms::tipCutItems(*view);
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
    // As wide as the trees' names need, within the screen.
    const int tree = forms::pixelsToTwips(std::max(wholeWidth(*tvwLEA), wholeWidth(*tvwProgram)));
    const int more = 2 * (tree - tvwLEA->Width());
    if (more <= 0) return;
    const QScreen* screen = this->screen();
    const int room = screen ? forms::pixelsToTwips(screen->availableGeometry().width()) : Width();
    Move(Left(), Top(), std::max(Width(), std::min(Width() + more, room)), Height());
}

// The trees share the window's width and take its height; the buttons keep the bottom right.
void frmExport::Form_Resize() {
    if (!tvwLEA || !tvwProgram || !cmdStart || !Cancel) return;  // not made yet
    const int w = ScaleWidth(), h = ScaleHeight();
    const int treeWidth = std::max(0, (w - kMargin - 2 * kGap) / 2);
    const int treeHeight = std::max(0, h - kBelowTrees);
    tvwLEA->Move(kMargin, kMargin, treeWidth, treeHeight);
    tvwProgram->Move(kMargin + treeWidth + kGap, kMargin, treeWidth, treeHeight);
    const int top = h - kButtonsUp;
    Cancel->Move(w - kGap - kButtonWidth, top, kButtonWidth, kButtonHeight);
    cmdStart->Move(w - kGap - 2 * kButtonWidth - kButtonGap, top, kButtonWidth, kButtonHeight);
}

void frmExport::fill(forms::TreeView& view, const SelectionTree& tree) {
    showing_ = true;
    view.ClearNodes();
    // Read by what it chooses: its root's text, "LEA(s)" or "Program(s)".
    if (tree.count() > 0) view.setAccessibleName(QString::fromStdString(tree.node(0).text));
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
