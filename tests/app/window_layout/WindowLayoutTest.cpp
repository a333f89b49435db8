// Every entry window of the opener's table and the dialogs it opens (its add-record dialog, the
// note dialog, a print choice), at the designed size in the design font, each page shown in turn:
// the window fits a 1280 x 1024 screen, each visible control lies whole inside its container, each
// caption's text fits its control, and no visible control hides another. Where the design puts one
// control over another (a viewport's bars over its content, the pages of a tab strip over its body,
// a frame around its question), a rule below says why that hides nothing; the second test shows
// that the rules still find the faults of the same kind.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <algorithm>
#include <functional>

#include "app/data/DataFixture.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/common/MultiRowScreen.h"
#include "app/screens/infant_funding/frmInfantFunding.h"
#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/Containers.h"
#include "forms/Control.h"
#include "forms/ControlCollection.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/Menu.h"
#include "forms/NumBox.h"
#include "forms/Presenter.h"
#include "forms/TabStrip.h"
#include "forms/entry/EntryPage.h"
#include "forms/entry/ReadNames.h"
#include "forms/entry/Viewport.h"
#include "support/SqliteQuery.h"

namespace {

// Answers every box harmlessly and hands each modal window to the check while it is shown.
class LayoutPresenter : public forms::Presenter {
  public:
    std::function<void(forms::Form&)> onModal;
    int msgBox(const QString&, int buttons, const QString&) override {
        const int set = buttons & 7;
        return set == forms::vbYesNo || set == forms::vbYesNoCancel ? forms::vbNo
               : set == forms::vbOKCancel || set == forms::vbRetryCancel ? forms::vbCancel
                                                                          : forms::vbOK;
    }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    forms::FileDialogResult fileDialog(const forms::FileDialogRequest&) override { return {}; }
    bool printerDialog(QPrinter&, const forms::PrintDialogGuard&) override { return false; }
    int errorDialog(const forms::ErrorReport& report) override {
        errors << report.description;
        return forms::vbIgnore;
    }
    void showModal(forms::Form& form) override {
        form.Load();
        if (!form.Loaded()) return;
        forms::applyPendingTabOrder();
        form.show();
        QApplication::processEvents();
        if (onModal) onModal(form);
        if (form.Loaded()) form.Unload();
        form.hide();
    }
    QStringList errors;
};

QString nameOf(const QWidget* w) {
    const forms::Control* c = forms::Control::of(const_cast<QWidget*>(w));
    QString name = w->objectName();
    if (c && c->Index() >= 0) name += QStringLiteral("(%1)").arg(c->Index());
    return name;
}

// The room a caption's text needs inside its control.
bool textFits(const QWidget* w, QString& need) {
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText) return true;
        const QRect area = l->contentsRect();
        const QFontMetrics fm(l->font());
        const QRect text = fm.boundingRect(
            QRect(0, 0, l->wordWrap() ? area.width() : 100000, 100000),
            Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text());
        need = QStringLiteral("%1x%2 in %3x%4").arg(text.width()).arg(text.height())
                   .arg(area.width()).arg(area.height());
        return text.width() <= area.width() && text.height() <= area.height();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QString text = b->text();
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        if (text.isEmpty()) return true;
        const int width = QFontMetrics(b->font()).horizontalAdvance(text);
        // A push button keeps a few pixels of frame on each side; a check box or option its mark.
        const int room = b->width() - (b->inherits("QPushButton") ? 6 : 18);
        need = QStringLiteral("%1 in %2").arg(width).arg(room);
        return width <= room;
    }
    return true;
}

// A caption's single "&" marks the next character as the access key and is not shown: one before
// a blank loses the "&" the caption means to show ("&&" shows it).
bool dropsAmpersand(const QWidget* w) {
    static const QRegularExpression lone(QStringLiteral("(?<!&)(?:&&)*&(?=\\s|$)"));
    QString caption;
    if (auto* l = qobject_cast<const forms::Label*>(w)) caption = l->Caption();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) caption = b->text();
    return caption.contains(lone);
}

// A plain panel (a borderless picture box without a picture, a page or composite control) is
// drawn in the colour of what lies around it: all it shows is its controls, so only they can be
// cut or hidden.
bool isPlainPanel(const QWidget* w) {
    if (qobject_cast<const forms::UserControl*>(w)) return true;
    auto* p = qobject_cast<const forms::PictureBox*>(w);
    return p && p->BorderStyle() == 0 && p->Picture().isNull();
}

QList<QWidget*> shownControls(const QWidget* parent) {
    QList<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (forms::Control::of(w) && !w->isHidden()) shown << w;
    }
    return shown;
}

// An overlap of more than a hairline (the rounding of twips to pixels).
bool beyondHairline(const QRect& r) {
    return r.width() > 2 && r.height() > 2;
}

QString windowName(const QWidget* window) {
    return window->windowTitle().section(QLatin1Char('\\'), 0, 0).trimmed();
}

// Whether anything `w` shows lies outside `bounds` (in the coordinates of its parent).
bool cutOff(const QWidget* w, const QRect& bounds) {
    if (bounds.contains(w->geometry())) return false;
    if (!isPlainPanel(w)) return true;
    for (const QWidget* c : shownControls(w)) {
        if (cutOff(c, bounds.translated(-w->pos()))) return true;
    }
    return false;
}

// Where a control must lie in its parent.
QRect roomFor(const QWidget* w) {
    QRect room = w->parentWidget()->rect();
    // A viewport keeps its designed top while its height follows the page's inner height less
    // the margin: one set above the page's top edge runs past it by that much, one set below it
    // runs past the page's foot by the difference.
    if (qobject_cast<const forms::entry::Viewport*>(w)) {
        if (auto* page = qobject_cast<const forms::entry::EntryPage*>(w->parentWidget())) {
            const forms::entry::FrameSettings& f = page->spec().frame;
            room.adjust(0, -std::max(0, (14 - f.viewportTop) / 15), 0,
                        std::max(0, (f.viewportTop - f.viewportMargin + 14) / 15));
        }
    }
    return room;
}

// The later child of a parent is drawn over the earlier one.
bool drawnOver(const QWidget* a, const QWidget* b) {
    const QObjectList& order = a->parentWidget()->children();
    return order.indexOf(a) > order.indexOf(b);
}

// A page's focus sentinels lie out of sight under its viewport.
bool outOfSight(const QWidget* w) {
    auto* page = qobject_cast<const forms::entry::EntryPage*>(w->parentWidget());
    return page && (w == page->txtDUMMYOnReachEndFocus() || w == page->txtDUMMYOnReachEnd()) &&
           drawnOver(page->picParent(), w) && page->picParent()->geometry().contains(w->geometry());
}

// Overlaps the design makes: the scroll bars and the corner box of a viewport lie over the
// content they scroll; the sentinels under the viewport; a captionless frame is drawn around the
// label of the question it holds.
bool designedOver(const QWidget* upper, const QWidget* lower) {
    if (qobject_cast<const forms::entry::Viewport*>(upper->parentWidget())) return true;
    if (outOfSight(upper) || outOfSight(lower)) return true;
    for (auto [frame, label] : {std::pair{upper, lower}, std::pair{lower, upper}}) {
        auto* f = qobject_cast<const forms::Frame*>(frame);
        if (f && f->Caption().isEmpty() && qobject_cast<const QLabel*>(label) &&
            f->geometry().contains(label->geometry())) {
            return true;
        }
    }
    return false;
}

// A transparent label shows nothing but its text; this is where it draws it, in its parent's
// coordinates.
bool isTransparentLabel(const QWidget* w) {
    auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->autoFillBackground() && l->frameShape() == QFrame::NoFrame;
}

QRect textArea(const QWidget* w) {
    auto* l = qobject_cast<const QLabel*>(w);
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    return QFontMetrics(l->font())
        .boundingRect(l->contentsRect(), flags, l->text())
        .translated(l->pos());
}

// Whether `upper`, drawn over `lower`, hides anything of it within `area` (in their parent's
// coordinates). A tab strip shows only its tabs, so what lies over its body (its pages, the
// button at the end of its row) hides nothing. What lies over a transparent label hides only
// where its text is; a label over a box covers the box, and takes its clicks, wherever it lies.
bool hides(const QWidget* upper, const QWidget* lower, QRect area) {
    area &= lower->geometry();
    if (!beyondHairline(area)) return false;
    if (isTransparentLabel(lower)) {
        area &= textArea(lower);
        if (isTransparentLabel(upper)) area &= textArea(upper);
        return beyondHairline(area);
    }
    if (isPlainPanel(lower)) {
        for (const QWidget* c : shownControls(lower)) {
            if (hides(upper, c, area.translated(-lower->pos()))) return true;
        }
        return false;
    }
    if (auto* strip = qobject_cast<const QTabBar*>(lower)) {
        for (int i = 0; i < strip->count(); ++i) {
            if (beyondHairline(strip->tabRect(i).translated(strip->pos()) & area)) return true;
        }
        return false;
    }
    return true;
}

// The faults of one window, one line each.
QStringList layoutFaults(QWidget* window) {
    QStringList faults;
    const QString where = windowName(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!forms::Control::of(w) || !w->isVisibleTo(window) || w->window() != window) continue;
        QWidget* parent = w->parentWidget();
        // The content of a scrolling page is larger than its viewport by design.
        auto* viewport = qobject_cast<forms::entry::Viewport*>(parent);
        const bool scrolls = viewport && viewport->picChild() == w;
        if (!scrolls && cutOff(w, roomFor(w))) {
            faults
                << QStringLiteral("%1: %2 lies outside %3").arg(where, nameOf(w), nameOf(parent));
        }
        QString need;
        if (!textFits(w, need)) {
            QString text = w->property("text").toString();
            faults << QStringLiteral("%1: %2 cuts \"%3\" (%4)").arg(where, nameOf(w), text, need);
        }
        if (dropsAmpersand(w))
            faults << QStringLiteral("%1: %2 drops an \"&\"").arg(where, nameOf(w));
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other <= w || !forms::Control::of(other) || !other->isVisibleTo(window)) continue;
            const QRect both = w->geometry().intersected(other->geometry());
            if (!beyondHairline(both)) continue;
            const QWidget* upper = drawnOver(w, other) ? w : other;
            const QWidget* lower = upper == w ? other : w;
            if (!designedOver(upper, lower) && hides(upper, lower, both)) {
                // Named in a fixed order, whatever order the widgets were made in.
                const QString a = nameOf(w), b = nameOf(other);
                faults << QStringLiteral("%1: %2 overlaps %3")
                              .arg(where, std::min(a, b), std::max(a, b));
            }
        }
    }
    return faults;
}

// A window opens whole on a 1280 x 1024 screen: its frame, with a window manager's title bar
// above it, fits the screen.
QStringList sizeFaults(const QWidget* window) {
    constexpr int kTitleBar = 32;
    QRect frame = window->frameGeometry();
    frame.setHeight(frame.height() + kTitleBar);
    if (QRect(0, 0, 1280, 1024).contains(frame)) return {};
    return {QStringLiteral("%1: the window (%2 x %3 at %4, %5) does not fit a 1280 x 1024 screen")
                .arg(windowName(window))
                .arg(frame.width())
                .arg(frame.height())
                .arg(frame.left())
                .arg(frame.top())};
}

// Shows each other page of a window in turn through its tab strips (the tabs that stay closed
// until the screen holds a record opened for the look), `look` at each, then the first again.
void onEveryOtherPage(forms::Form& form, const std::function<void(int tab)>& look) {
    for (forms::TabStrip* strip : form.findChildren<forms::TabStrip*>()) {
        if (!strip->isVisibleTo(&form)) continue;
        for (QWidget* w = strip; w != &form; w = w->parentWidget()) w->setEnabled(true);
        const int first = strip->SelectedTab();
        for (int tab = 1; tab <= strip->TabCount(); ++tab) {
            if (tab == first) continue;
            strip->setTabEnabled(tab - 1, true);
            strip->setSelectedTab(tab);
            QApplication::processEvents();
            look(tab);
        }
        strip->setSelectedTab(first);
    }
}

// The faults of each page of a window.
QStringList faultsOfEveryPage(forms::Form& form) {
    QStringList faults = sizeFaults(&form) + layoutFaults(&form);
    onEveryOtherPage(form, [&](int tab) {
        for (const QString& f : layoutFaults(&form)) {
            if (!faults.contains(f)) faults << QStringLiteral("%1 (tab %2)").arg(f).arg(tab);
        }
    });
    return faults;
}

// The LEA each window is opened for (one it applies to), by its form code.
struct Opening {
    const char* code;
    int county, district, school;
};

const Opening kOpenings[] = {
    {"ATT_SD", 98, 98765, 0},           {"CS_BA", 98, 98765, 9801001},
    {"ATT_SD_BS", 98, 98711, 0},        {"ATT_SD_SUPP", 98, 98765, 0},
    {"ATTCOECCSE", 98, 10980, 0},       {"ATTCOECHCCSE", 98, 10980, 9801003},
    {"SECOSTPOOL", 98, 10980, 9809001}, {"ATT_CS_BG_U", 98, 98765, 9801001},
    {"ATTCSBGCOE", 98, 10980, 9801006}, {"ROCPSCHOOL", 98, 98765, 0},
    {"SE_SDCOE_ROCPH", 98, 10980, 0},   {"EDS_CS", 98, 98765, 9801001},
    {"INFANTFUNDING", 98, 10980, 9809001}, {"BRL_SD_CSP_NEW", 98, 98765, 0},
    {"BRL_SD_NSCHS_ADA", 98, 98722, 0}, {"BRL_SD_NSES_ADA", 98, 98711, 0},
    {"BRL_SD_NSHS_ADA", 98, 98722, 0},  {"ATT_CS_RL", 98, 98711, 9801002},
    {"SCICS", 98, 10980, 9801006},      {"GATE", 98, 98765, 0},
    {"HIGHRISKYOUTH", 98, 98722, 0},    {"SMALL SCHOOL FUNDING MODEL", 98, 98711, 0},
};

// Faults found and not mended yet, each still to be looked at against its window's design: the
// test fails on any other, and on one of these once it is gone (so the list only shrinks).
const char* const kNotYetMended[] = {
    "Basic Aid Choice Attendance: picParent lies outside ctlATT_SD_BS_11",
    "Charter School Block Grant Attendance - Elementary/High School: Label1 lies outside ",
    "Charter School County Program Attendance: Frame1 overlaps lblFieldsH(2)",
    "Charter School County Program Attendance: picParent lies outside ctlSciCs_11",
    "Charter School Revenue Limit Attendance: Frame1 overlaps lblFieldsH(2)",
    "Charter School Revenue Limit Attendance: lblFields(1019) cuts \"Extended Year Program, Special Eucation, Nonpublic, Nonsectarian Schools [E.C.56366 (a)(7)]\" (461x13 in 387x20)",
    "Charter School Revenue Limit Attendance: lblFields(1021) cuts \"Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]\" (454x13 in 387x20)",
    "Charter School Revenue Limit Attendance: lblFields(1044) cuts \"Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C.56366 (a)(7)]\" (467x13 in 387x20)",
    "Charter School Revenue Limit Attendance: lblFields(1046) cuts \"Extended Year Program, Special Education, Nonpublic, Nonsectarian Schools [E.C. 56836.16]\" (454x13 in 387x20)",
    "Class Size Penalties: Picture1 lies outside picChild",
    "Class Size Penalties: Picture1 overlaps Picture4",
    "Class Size Penalties: Picture1 overlaps SSTabGrade",
    "Class Size Penalties: Picture2 lies outside picChild",
    "Class Size Penalties: Picture2 overlaps Picture5",
    "Class Size Penalties: Picture2 overlaps SSTabGrade",
    "Class Size Penalties: Picture4 lies outside picChild",
    "Class Size Penalties: Picture4 overlaps SSTabGrade",
    "Class Size Penalties: Picture5 lies outside picChild",
    "Class Size Penalties: Picture5 overlaps SSTabGrade",
    "Class Size Penalties: SSTabGrade overlaps cmdCombo",
    "Class Size Penalties: SSTabGrade overlaps pagGradKto3",
    "Class Size Penalties: picGradKto3 lies outside ",
    "Class Size Penalties: picGradKto3 overlaps picParent",
    "County Office Charter School Block Grant Attendance: Frame1 overlaps lblCeased",
    "County Office Charter School Block Grant Attendance: picParent lies outside ctlAttCsBgCoe_11",
    "Extraordinary Cost Pool: lblFields(10) cuts \"Threshold for Necessary Small SELPAs [E.C.56836.21 (b)(1)]\" (300x13 in 273x17)",
    "Gifted and Talented Education: cmdCharter cuts \"C&harter School\" (73 in 71)",
    "Infant Funding: txtInNSeSDC1 lies outside picChild",
    "Infant Funding: txtInNSeSDC2 lies outside picChild",
    "ROC/P Special Education: lblFields(1001) overlaps lblFields1(1501)",
    "ROC/P Special Education: lblFields(1002) overlaps lblFields1(1502)",
    "ROC/P Special Education: lblFields(1003) overlaps lblFields1(1503)",
    "ROC/P Special Education: lblFields(1004) overlaps lblFields1(1504)",
    "ROC/P Special Education: lblFields1(1505) overlaps txtADA_HADICAPPED_PERSONS",
    "ROC/P Special Education: lblFields1(1506) overlaps txtADA_DEAF_PERSONS",
    "ROC/P Special Education: lblFields1(1507) overlaps txtADA_ORTHO_HANDICAP",
    "ROC/P Special Education: lblFields1(1508) overlaps txtADA_TOT",
    "ROC/P Special Education: lblFields2(1501) overlaps lblFieldsHE",
    "ROC/P Special Education: lblFields2(1502) overlaps lblFieldsHE",
    "ROC/P Special Education: lblFields2(1503) overlaps txtADA_HADICAPPED_PERSONS",
    "ROC/P Special Education: lblFields2(1504) overlaps txtADA_DEAF_PERSONS",
    "School District Attendance: lblFieldsH(0) overlaps lblFieldsHE",
    "Supplemental Attendance: lblFields(15) cuts \"Extended Year Special Ed - Nonpublic, Nonsectarian Schools [E.C. 56366 (a)(7)]\" (391x13 in 387x20)",
    "Supplemental Attendance: picParent lies outside ctlATT_SD_SUPP_11",
};

class WindowLayout : public apptest::DataTest {
  protected:
    app::ScreenContext contextFor(const Opening& o) {
        app::ScreenContext c;
        app::clsGlobalParam& gp = c.param;
        gp.ReportYear = 2004;
        gp.ReportPeriod = 1;
        gp.CountyID = o.county;
        gp.DistrictID = o.district;
        gp.SchoolId = o.school;
        gp.FiscalYearText = "2004-05";
        gp.PeriodText = "P-1";
        const auto form = rwtest::query(
            db_.databasePath(),
            std::string("select FORM_NO, FORM_DISPLAY_NAME from OSB_VEMO_FORMS where "
                        "upper(FORM_NAME) = '") + o.code + "' order by FORM_NO");
        if (!form.empty()) {
            gp.FormNo = std::stoi(form[0][0]);
            gp.FormDisplayName = form[0][1];
        }
        gp.formname = o.code;
        const auto lea = rwtest::query(
            db_.databasePath(),
            "select COUNTY_NAME, SCHOOL_DISTRICT_NAME, SCHOOL_NAME, LOWEST_GRADE, HIGHEST_GRADE, "
            "LEA_TYPE from QVN_LEAS where COUNTY_ID = " + std::to_string(o.county) +
                " and SCHOOL_DISTRICT_ID = " + std::to_string(o.district) +
                " and SCHOOL_ID = " + std::to_string(o.school));
        if (!lea.empty()) {
            gp.CountyName = lea[0][0];
            gp.DistrictName = lea[0][1];
            gp.SchoolName = lea[0][2];
            gp.GradeEditLow = static_cast<int16_t>(std::stoi(lea[0][3]));
            gp.GradeEditHigh = static_cast<int16_t>(std::stoi(lea[0][4]));
            gp.UserGroup = std::stoi(lea[0][5]);
            gp.LogonUserGroup = gp.UserGroup;
        }
        return c;
    }

    // Opens every window of the opener's own table, each for its LEA of kOpenings, and hands
    // `onModal` every form it shows (depth 0: the window, deeper: the dialogs it opens from
    // there). A window without an LEA fails, and so does one whose opener showed nothing (it
    // would not be checked at all).
    void openEveryWindow(const std::function<void(forms::Form&, int depth)>& onModal) {
        QStringList opened;  // "code: title" of every form shown
        QStringList windows;
        QStringList codes;
        for (const app::ScreenWindow& window : app::screenWindows()) {
            const QString code = QString::fromLatin1(window.code);
            windows << code;
            const auto o = std::find_if(std::begin(kOpenings), std::end(kOpenings),
                                        [&](const Opening& x) { return code == x.code; });
            if (o == std::end(kOpenings)) {
                ADD_FAILURE() << window.code << " has no LEA to open it for in kOpenings";
                continue;
            }
            int depth = 0;
            presenter_.onModal = [&](forms::Form& form) {
                opened << code + ": " + form.windowTitle();
                codes << code;
                onModal(form, depth++);
            };
            window.open(contextFor(*o), nullptr);
        }
        presenter_.onModal = nullptr;
        codes.removeDuplicates();
        codes.sort();
        windows.sort();
        EXPECT_EQ(codes.join(' ').toStdString(), windows.join(' ').toStdString())
            << opened.join('\n').toStdString();
    }

    // Answers every box and hands each modal window to openEveryWindow's check.
    LayoutPresenter presenter_;
    forms::PresenterScope scope_{presenter_};
};

TEST_F(WindowLayout, EveryEntryWindowAndItsDialogsShowEveryControlWholeOnEveryPage) {
    QStringList faults;
    openEveryWindow([&](forms::Form& form, int depth) {
        faults << faultsOfEveryPage(form);
        // The dialogs the window opens, once: the add-record dialog of a screen with a
        // record list, the note dialog, and the infant funding screen's print choice.
        if (depth > 0) return;
        if (auto* multi = dynamic_cast<app::MultiRowScreen*>(&form);
            multi && multi->navigator().cmdAddNew->isEnabled()) {
            multi->cmdAddNew_Click();
        }
        if (forms::MenuItem* note = form.Menu(QStringLiteral("mnuNote_Add"))) note->trigger();
        if (dynamic_cast<app::frmInfantFunding*>(&form)) {
            form.Menu(QStringLiteral("mnuFile_Print"))->trigger();
        }
    });
    EXPECT_TRUE(presenter_.errors.isEmpty()) << presenter_.errors.join('\n').toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join('\n').toStdString();
}

// What a screen reader is told of every entry window and its dialogs, each page shown in turn,
// through the toolkit's accessible tree (the tree the accessibility bus hands on): every control a
// clerk can reach has a name; no two figure boxes of a window share one; a figure box is named by
// its line label, its line's caption and its column's heading, each as its page's tables give
// them.
// What a screen reader speaks for a control: the label tied to it (its buddy) in its name's
// place, else its name.
QString spokenFor(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (!a) return QString();
    const auto labels = a->relations(QAccessible::Label);
    return labels.empty() ? a->text(QAccessible::Name)
                          : labels.front().first->text(QAccessible::Name);
}

QStringList namingFaults(forms::Form& form, QHash<QString, QString>& figureNames) {
    QStringList faults;
    const QString where = windowName(&form);
    auto readName = [](QWidget* w) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        return a ? a->text(QAccessible::Name) : QString();
    };
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->window() != &form || !w->isVisibleTo(&form) || w->focusPolicy() == Qt::NoFocus)
            continue;
        const QString name = readName(w);
        if (name.trimmed().isEmpty()) {
            faults << QStringLiteral("%1: %2 (%3) has no name")
                          .arg(where, nameOf(w), QString::fromLatin1(w->metaObject()->className()));
        }
        auto* box = qobject_cast<forms::NumBox*>(w);
        if (!box) continue;
        const QString id = nameOf(w);
        const QString other = figureNames.value(name);
        if (!other.isEmpty() && other != id)
            faults << QStringLiteral("%1: %2 and %3 are both \"%4\"").arg(where, other, id, name);
        figureNames.insert(name, id);
    }
    // Each box of a page as its tables place it, and a line's unused cell beside it: what the
    // reader speaks for it holds the line, its caption and its column's heading.
    for (auto* page : form.findChildren<forms::entry::EntryPage*>()) {
        const forms::entry::PageSpec& spec = page->spec();
        auto lineOnRow = [&](const forms::entry::BoxSpec& b) {
            QString line = forms::entry::spokenCaption(b.line);
            for (const forms::entry::LabelSpec& l : spec.labels) {
                const QString text = forms::entry::spokenCaption(l.caption);
                if (line.isEmpty() && std::abs(l.top - b.top) < 150 && l.left < b.left &&
                    forms::isLineLabel(text))
                    line = text;
            }
            return line;
        };
        auto check = [&](QWidget* box, const forms::entry::BoxSpec& row,
                         const forms::entry::Place& at) {
            const QString spoken = spokenFor(box);
            const QString line = lineOnRow(row);
            QString caption = forms::entry::spokenCaption(row.caption);
            if (caption.isEmpty()) caption = forms::entry::spokenCaption(row.tip);
            const forms::entry::LabelSpec* heading = forms::entry::columnHeading(spec, at);
            const QString column =
                heading ? forms::entry::spokenCaption(heading->caption) : QString();
            auto fault = [&](const char* lacks, const QString& part) {
                faults << QStringLiteral("%1: %2 is heard \"%3\", without its %4 %5")
                              .arg(where, nameOf(box), spoken, QString::fromLatin1(lacks), part);
            };
            if (!line.isEmpty() && !spoken.startsWith(line + QLatin1Char(' '))) fault("line", line);
            if (!caption.isEmpty() && !spoken.contains(caption)) fault("caption", caption);
            if (!column.isEmpty() && !spoken.endsWith(QStringLiteral(", ") + column))
                fault("column", column);
        };
        for (const forms::entry::BoxSpec& b : spec.boxes) {
            if (forms::NumBox* box = page->Box(QString::fromUtf8(b.column)))
                check(box, b, {b.left, b.top, b.width, b.height});
        }
        const forms::ControlCollection controls(page);
        for (const forms::entry::PlaceholderSpec& c : spec.placeholders) {
            forms::Control* cell = controls.find(QString::fromUtf8(c.name));
            if (!cell || cell->asWidget()->focusPolicy() == Qt::NoFocus) continue;
            const auto row = std::find_if(spec.boxes.begin(), spec.boxes.end(), [&](const auto& b) {
                return std::abs(b.top - c.top) < 150;
            });
            if (row != spec.boxes.end())
                check(cell->asWidget(), *row, {c.left, c.top, c.width, c.height});
        }
    }
    return faults;
}

TEST_F(WindowLayout, EveryEntryWindowNamesEveryControlAScreenReaderReaches) {
    QStringList faults;
    openEveryWindow([&](forms::Form& form, int depth) {
        QHash<QString, QString> figureNames;
        faults << namingFaults(form, figureNames);
        onEveryOtherPage(form, [&](int) {
            for (const QString& f : namingFaults(form, figureNames))
                if (!faults.contains(f)) faults << f;
        });
        if (depth > 0) return;
        if (auto* multi = dynamic_cast<app::MultiRowScreen*>(&form);
            multi && multi->navigator().cmdAddNew->isEnabled()) {
            multi->cmdAddNew_Click();
        }
        if (forms::MenuItem* note = form.Menu(QStringLiteral("mnuNote_Add"))) note->trigger();
    });
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join('\n').toStdString();
}

// The names of School District Attendance's boxes, as its form prints its lines: a clerk who
// hears one knows the figure being typed.
TEST_F(WindowLayout, SchoolDistrictAttendanceNamesEachBoxByLineCaptionAndColumn) {
    const std::pair<const char*, const char*> expected[] = {
        {"txtHIGH_REGSCHL_GRADE9TO12", "A-5 Grades 9 - 12, High School"},
        {"txtELEM_REGSCHL_KINDER", "A-1 Kindergarten, Elementary"},
        {"txtELEM_COMM_MAND_5TH_HR_ADA", "D-6 5th Hour ADA, Elementary"},
        {"txtHIGH_COMM_ALL_OTHR_5TH_HR_ADA", "D-8 5th Hour ADA, High School"},
        {"txtHIGH_REG_OCCU_ADA",
         "B-1 Regional Occupational Centers/Progs ADA (Divisor 85/135/175), High School"},
        {"txtELEM_SUMMERSCHL_HR_TOT", "C-8 Total Supplemental Instructional Hours, Elementary"},
    };
    bool seen = false;
    openEveryWindow([&](forms::Form& form, int depth) {
        if (depth > 0 ||
            !form.windowTitle().startsWith(QStringLiteral("School District Attendance")))
            return;
        seen = true;
        // Heard so, not by the caption of its line tied to it.
        for (const auto& [box, name] : expected) {
            auto* w = form.findChild<forms::NumBox*>(QString::fromLatin1(box));
            ASSERT_TRUE(w) << box;
            EXPECT_EQ(spokenFor(w).toStdString(), name) << box;
        }
    });
    EXPECT_TRUE(seen);
}

// A date box under a question is named by the caption on its own row, not by the question just
// above it.
TEST_F(WindowLayout, TheDateBoxUnderAQuestionIsNamedByItsOwnCaption) {
    bool seen = false;
    openEveryWindow([&](forms::Form& form, int depth) {
        if (depth > 0 || !form.windowTitle().startsWith(
                             QStringLiteral("County Office Charter School Block Grant")))
            return;
        auto* date = form.findChild<QWidget*>(QStringLiteral("txtDater"));
        if (!date) return;
        seen = true;
        EXPECT_EQ(spokenFor(date).toStdString(),
                  "Enter Date (month, day, year) that instruction commenced");
    });
    EXPECT_TRUE(seen);
}

// However small a clerk makes an entry window (it keeps a least size of its own), every button of
// its bottom rows lies whole inside it; the buttons on its pages scroll with them.
TEST_F(WindowLayout, AtEverySizeAnEntryWindowAllowsItsBottomButtonsLieWholeInsideIt) {
    QStringList faults;
    openEveryWindow([&](forms::Form& form, int depth) {
        if (depth > 0) return;
        const QSize designed = form.size();
        // The least height at the designed width, the least width at the designed height,
        // and both.
        for (const QSize& asked :
             {QSize(designed.width(), 1), QSize(1, designed.height()), QSize(1, 1)}) {
            form.resize(asked);
            QApplication::processEvents();
            for (const forms::CommandButton* b : form.findChildren<forms::CommandButton*>()) {
                if (b->window() != &form || !b->isVisibleTo(&form)) continue;
                bool onPage = false;
                for (const QWidget* w = b; w && w != &form; w = w->parentWidget())
                    onPage = onPage || qobject_cast<const forms::entry::Viewport*>(w);
                if (onPage) continue;
                const QRect at(b->mapTo(&form, QPoint(0, 0)), b->size());
                if (!form.rect().contains(at)) {
                    faults << QStringLiteral("%1 at %2x%3: %4 lies at %5,%6 %7x%8")
                                  .arg(form.windowTitle().section(QLatin1String(" \\"), 0, 0))
                                  .arg(form.width())
                                  .arg(form.height())
                                  .arg(b->objectName())
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(at.width())
                                  .arg(at.height());
                }
            }
        }
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The check itself, on small windows: what the rules above let pass, and the faults of the same
// kind that they still find.
TEST(WindowLayoutCheck, FindsCutAndHiddenControlsWhereTheDesignDoesNotExplainThem) {
    struct Case {
        const char* name;
        std::function<void(QWidget& window)> build;
        QStringList faults;
    };
    auto box = [](QWidget* parent, const char* name, int left, int top) {
        auto* b = new forms::NumBox(parent);
        b->setName(QString::fromLatin1(name));
        b->Move(left, top, 1500, 300);
    };
    auto label = [](QWidget* parent, const char* name, const char* caption, int left, int top,
                    int width = 1500) {
        auto* l = new forms::Label(parent);
        l->setName(QString::fromLatin1(name));
        l->setCaption(QString::fromLatin1(caption));
        l->Move(left, top, width, 255);
    };
    auto panel = [](QWidget* parent, const char* name, int left, int top, int width, int height) {
        auto* p = new forms::PictureBox(parent);
        p->setName(QString::fromLatin1(name));
        p->setBorderStyle(0);
        p->Move(left, top, width, height);
        return p;
    };
    auto frame = [](QWidget* parent, const char* name, int left, int top, int width, int height) {
        auto* f = new forms::Frame(parent);
        f->setName(QString::fromLatin1(name));
        f->Move(left, top, width, height);
    };
    auto button = [](QWidget* parent, const char* name, int left, int top) {
        auto* b = new forms::CommandButton(parent);
        b->setName(QString::fromLatin1(name));
        b->Move(left, top, 600, 300);
    };
    const Case cases[] = {
        {"a plain panel past the window's edge cuts only the box it holds there",
         [&](QWidget& w) {
             box(panel(&w, "picCut", 0, 0, 6600, 1200), "txtCut", 4800, 300);
             box(panel(&w, "picEmptyEnd", 0, 1500, 6000, 600), "txtWhole", 0, 0);
         },
         {"Fixture: picCut lies outside frmFixture"}},
        {"over a tab strip only its tabs count",
         [&](QWidget& w) {
             auto* strip = new forms::TabStrip(&w);
             strip->setName(QStringLiteral("tabStrip"));
             strip->AddTab(QStringLiteral("One"));
             strip->AddTab(QStringLiteral("Two"));
             strip->Move(0, 0, 4500, 2400);
             button(&w, "cmdOverTab", 150, 0);
             button(&w, "cmdRowEnd", 3750, 0);
             box(panel(&w, "picBody", 0, 600, 4500, 1800), "txtBody", 0, 0);
         },
         {"Fixture: cmdOverTab overlaps tabStrip"}},
        {"a frame around its label passes, a frame across one does not",
         [&](QWidget& w) {
             label(&w, "lblInside", "Question?", 150, 150);
             frame(&w, "fraAround", 0, 0, 3000, 600);
             label(&w, "lblAcross", "Another question", 2400, 900, 1800);
             frame(&w, "fraAcross", 0, 750, 3000, 600);
         },
         {"Fixture: fraAcross overlaps lblAcross"}},
        {"a box may lie over a label's blank end, not over its text; a label never over a box",
         [&](QWidget& w) {
             label(&w, "lblShort", "Caption", 0, 0, 3000);
             box(&w, "txtAfterShort", 2400, 0);
             label(&w, "lblLong", "A long caption that runs on", 0, 600, 3000);
             box(&w, "txtOverText", 600, 600);
             box(&w, "txtUnder", 0, 1200);
             label(&w, "lblOverBox", "", 900, 1200);
         },
         {"Fixture: lblLong overlaps txtOverText", "Fixture: lblOverBox overlaps txtUnder"}},
        {"a lone \"&\" before a blank is lost from the caption",
         [&](QWidget& w) {
             label(&w, "lblLost", "Instruction & Services", 0, 0, 3000);
             label(&w, "lblShown", "Instruction && Services", 0, 600, 3000);
         },
         {"Fixture: lblLost drops an \"&\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setObjectName(QStringLiteral("frmFixture"));
        window.setWindowTitle(QStringLiteral("Fixture"));
        window.resize(300, 200);
        c.build(window);
        QStringList found = layoutFaults(&window);
        found.sort();
        QStringList expected = c.faults;
        expected.sort();
        EXPECT_EQ(found.join('\n').toStdString(), expected.join('\n').toStdString());
    }
}

}  // namespace
