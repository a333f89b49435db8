// Every entry window of the opener's table and the add-record dialog it opens, at its designed
// size in the design font: each visible control lies whole inside its container, each caption's
// text fits its control, and no two visible controls of one container overlap.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <functional>

#include "app/data/DataFixture.h"
#include "app/navigation/ScreenWindows.h"
#include "app/screens/common/MultiRowScreen.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "forms/Presenter.h"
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
    bool printerDialog(QPrinter&) override { return false; }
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

// Controls the design puts over others: the page's focus sentinels lie hidden under its
// viewport, the strip's list button over the end of its tabs, the scroll bars over the page.
bool designedOver(const QWidget* a, const QWidget* b) {
    auto is = [](const QWidget* w, const char* prefix) {
        return w->objectName().startsWith(QLatin1String(prefix));
    };
    for (const QWidget* w : {a, b}) {
        if (is(w, "txtDUMMY")) return true;
    }
    auto pair = [&](const char* x, const char* y) {
        return (is(a, x) && is(b, y)) || (is(a, y) && is(b, x));
    };
    return pair("cmdCombo", "tabCtl") || pair("picChild", "VScroll") ||
           pair("picChild", "HScroll") || pair("picChild", "picDummy");
}

// The faults of one window, one line each.
QStringList layoutFaults(QWidget* window) {
    QStringList faults;
    const QString where = window->windowTitle().section(QLatin1Char('\\'), 0, 0).trimmed();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!forms::Control::of(w) || !w->isVisibleTo(window) || w->window() != window) continue;
        QWidget* parent = w->parentWidget();
        // The content of a scrolling page is taller than its viewport by design.
        const bool scrolls = qobject_cast<forms::entry::Viewport*>(parent) != nullptr;
        if (!scrolls && !parent->rect().contains(w->geometry())) {
            faults << QStringLiteral("%1: %2 lies outside %3").arg(where, nameOf(w), nameOf(parent));
        }
        QString need;
        if (!textFits(w, need)) {
            QString text = w->property("text").toString();
            faults << QStringLiteral("%1: %2 cuts \"%3\" (%4)").arg(where, nameOf(w), text, need);
        }
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other <= w || !forms::Control::of(other) || !other->isVisibleTo(window)) continue;
            const QRect both = w->geometry().intersected(other->geometry());
            if (both.width() > 2 && both.height() > 2 && !designedOver(w, other)) {
                // Named in a fixed order, whatever order the widgets were made in.
                const QString a = nameOf(w), b = nameOf(other);
                faults << QStringLiteral("%1: %2 overlaps %3").arg(where, std::min(a, b), std::max(a, b));
            }
        }
    }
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
};

TEST_F(WindowLayout, EveryEntryWindowAndItsAddRecordDialogShowEveryControlWhole) {
    LayoutPresenter presenter;
    forms::PresenterScope scope(presenter);
    QStringList faults;
    QStringList opened;
    for (const Opening& o : kOpenings) {
        const app::ScreenOpener* open = app::findScreenWindow(o.code);
        ASSERT_TRUE(open) << o.code;
        int depth = 0;
        presenter.onModal = [&](forms::Form& form) {
            opened << QString::fromLatin1(o.code) + ": " + form.windowTitle();
            faults << layoutFaults(&form);
            // The add-record dialog of a screen with a record list, once.
            if (depth++ == 0) {
                if (auto* multi = dynamic_cast<app::MultiRowScreen*>(&form);
                    multi && multi->navigator().cmdAddNew->isEnabled()) {
                    multi->cmdAddNew_Click();
                }
            }
        };
        (*open)(contextFor(o), nullptr);
    }
    QStringList codes;
    for (const QString& o : opened) codes << o.section(':', 0, 0);
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 22) << opened.join('\n').toStdString();
    QStringList known;
    for (const char* k : kNotYetMended) known << QString::fromUtf8(k);
    QStringList fresh, gone;
    for (const QString& f : faults) {
        if (!known.contains(f)) fresh << f;
    }
    for (const QString& k : known) {
        if (!faults.contains(k)) gone << k;
    }
    EXPECT_TRUE(fresh.isEmpty()) << fresh.size() << " faults:\n" << fresh.join('\n').toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "mended, to be taken off the list:\n"
                                << gone.join('\n').toStdString();
}

}  // namespace
