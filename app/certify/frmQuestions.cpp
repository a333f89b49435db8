/*
 * Builds one panel of certification questions per signer type and shows the one that fits the
 * logon group. Loading reads the stored rows into a recordset that stays open in the window, and
 * the first LEA's row fills the controls. OK checks the comments, writes the answers into that
 * same recordset for the LEAs concerned and submits it; the window unloads only once the write is
 * accepted. Cancel sets the shared flag instead. The caller must set the ids, names and extra LEAs
 * before the window loads, since the load query and the new rows are made from them.
 */
#include "app/certify/frmQuestions.h"

#include <set>

#include "app/certify/CertificationQuestions.h"
#include "app/data/AppState.h"
#include "app/data/ParamQuery.h"
#include "app/data/clsDataAccess.h"
#include "app/data/clsGlobalParam.h"
#include "app/data/clsMyAdoUtils.h"
#include "app/status/PageBinding.h"
#include "forms/Buttons.h"
#include "forms/Captions.h"
#include "forms/Containers.h"
#include "forms/Label.h"
#include "forms/Notice.h"
#include "forms/Presenter.h"
#include "forms/TextBox.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app {

namespace {

// One question whose answer is stored. The strings yes, no and box are control names for lookup;
// message serves twice, as the prompt when a Yes lacks its comment and as the name a screen reader
// gives the box.
struct StoredQuestionText {
    const char* text;
    const char* yes;
    const char* no;
    const char* box;
    const char* tip;
    const char* message;
};

// One signer's panel. The position in questions decides the column: index 0 is stored in Qn1,
// index 1 in Qn2. The signer's last number says how many are stored and must not exceed the size
// of questions, because the loops index the vector by it. The certificate-number question has no
// column.
struct PanelText {
    SignerType signer;
    const char* frame;
    const char* caption;
    int left;
    const char* statement;
    const char* certQuestion;
    const char* certYes;
    const char* certNo;
    std::vector<StoredQuestionText> questions;
};

// The tips count without the certificate-number question, so the question captioned 2 has a tip
// numbered 1, which is also the number of its Qn column.
constexpr const char* kExceptionsTip =
    "1. Do you wish to note any exceptions to the data you are certifying and submitting?";
constexpr const char* kExceptionsText =
    "2. Do you wish to note any exceptions to the data you are certifying and submitting?";
constexpr const char* kExceptionsMessage =
    "Please provide details of any exceptions to the data you are certifying and submitting";
constexpr const char* kEachProgram =
    "1. Have you verified the certificate numbers for each program?";

// Built once and kept for the whole run, so pointers into the table, such as the signer that
// signerOf returns, stay valid. The initializers follow the member order of PanelText, and the
// group number must be unique because it keys the panels.
const std::vector<PanelText>& panelTexts() {
    static const std::vector<PanelText> texts{
        {{2, "COUNTY", 4},
         "fraCounty",
         "County Superintendent/Designee",
         500,
         "As the County Superintendent, I hereby certify in accordance with Education Code "
         "sections "
         "41601 and 42129, that to the best of my knowledge and belief, and with any exceptions "
         "noted, the data submitted herein are true and correct and that all data have been "
         "reported in accordance with state and federal laws and regulations.",
         "1. Have you verified the certificate numbers for all school districts, charters, county "
         "auditor, or SELPAs?",
         "Option1",
         "Option2",
         {{"2. Have you modified any of the data received from a school district or SELPA or "
           "County "
           "Auditor?",
           "optYes1County", "optNo1County", "txtQn1CommentsCounty",
           "1. Have you modified any of the data received from a School district or SELPA or "
           "County "
           "Auditor?",
           "Please provide details of any modification of data received from a school district or "
           "SELPA or County Auditor"},
          {"3. Do you wish to note any exceptions to the data you are certifying and submitting?",
           "optYes2County", "optNo2County", "txtQn2CommentsCounty",
           "2. Do you wish to note any exceptions to the data you are certifying and submitting?",
           kExceptionsMessage},
          {"4. Has any school district modified the data received from any charter school?",
           "optYes3County", "optNo3County", "txtQn3CommentsCounty",
           "3. Has any school district modified the data received from any charter school?",
           "Please provide details of school district modified the data received from any charter "
           "school"},
          {"5. Have you modified any of the data received from any chartering entity or any "
           "charter school?",
           "optYes4County", "optNo4County", "txtQn4CommentsCounty",
           "4. Have you modified any of the data received from any chartering entity or any "
           "school?",
           "Please provide details of any data modified by you received from any chartering "
           "entity or any charter school"}}},
        {{3, "DISTRICT", 2},
         "fraDistrict",
         "School District Superintendent/Designee",
         700,
         "As the School district superintendent, I hereby certify in accordance with Education "
         "Code Section 41601 and 42129, that to the best of my knowledge and belief, and with any "
         "exceptions noted, the data submitted herein are true and correct and that all data have "
         "been reported in accordance with state and federal laws and regulations.",
         "1. Have you verified the certificate numbers for all charter schools or SELPAs?",
         "Option4",
         "Option3",
         {{kExceptionsText, "optYes1District", "optNo1District", "txtQn1CommentsDistrict",
           kExceptionsTip, kExceptionsMessage},
          {"3. Have you modified any of the data received from any charter school?",
           "optYes2District", "optNo2District", "txtQn2CommentsDistrict",
           "2. Has you modified any of the data received from any charter school?",
           "Please provide details of any data modified by you received from any charter "
           "school"}}},
        {{4, "CHARTER", 1},
         "fraCharter",
         "Charter School Administrator/Designee",
         650,
         "As an official of the charter school who is responsible for reporting attendance, I "
         "hereby certify in accordance with 5 OKRV 11966, that to the best of my knowledge and "
         "belief, and with any exceptions noted, the data submitted herein are true and correct "
         "and that all data submitted herein are reported for pupils whose attendance is eligible "
         "for public funding.",
         kEachProgram,
         "Option5",
         "Option6",
         {{kExceptionsText, "optYes1Charter", "optNo1Charter", "txtQn1CommentsCharter",
           kExceptionsTip, kExceptionsMessage}}},
        {{5, "SELPA", 1},
         "fraSELPA",
         "SELPA Administrator/Designee",
         650,
         "As the SELPA Administrator, I hereby certify that to the best of my knowledge and "
         "belief, and with any exceptions noted, the data submitted herein are true and correct "
         "and that all data have been reported in accordance with state and federal laws and "
         "regulations.",
         kEachProgram,
         "Option9",
         "Option10",
         {{kExceptionsText, "optYes1SELPA", "optNo1SELPA", "txtQn1CommentsSELPA", kExceptionsTip,
           kExceptionsMessage}}},
        {{7, "TAX", 1},
         "fraTax",
         "County Auditor/Designee",
         650,
         "As the County Auditor, I hereby certify that to the best of my knowledge and belief, and "
         "with any exceptions noted, the data submitted herein are true and correct and that all "
         "data have been reported in accordance with state and federal laws and regulations.",
         kEachProgram,
         "Option8",
         "Option7",
         {{kExceptionsText, "optYes1Tax", "optNo1Tax", "txtQn1CommentsTax", kExceptionsTip,
           kExceptionsMessage}}},
    };
    return texts;
}

// A Null column reads as an empty string, so a row without a comment leaves its box empty.
std::string text(const vb::Variant& v) {
    return v.isNull() ? std::string() : vb::CStr(v);
}

// Numbers start at 1: column(2) gives Qn2 and column(2, "Comments") gives Qn2Comments.
std::string column(int n, const char* suffix = "") {
    return "Qn" + std::to_string(n) + suffix;
}

// The LEA of a recordset's current row, its fields looked up once.
class KeyOf {
  public:
    explicit KeyOf(ado::Recordset& rs)
        : county_(rs["COUNTY_ID"]), district_(rs["SCHOOL_DISTRICT_ID"]), school_(rs["SCHOOL_ID"]) {}
    // Reads whatever row the recordset stands on at the time of the call, so one object serves a
    // whole loop; call it only while there is a current row.
    frmQuestions::LeaKey operator()() const {
        return {vb::CLng(county_.Value()), vb::CLng(district_.Value()), vb::CLng(school_.Value())};
    }

  private:
    ado::Field county_, district_, school_;
};

}  // namespace

// A group without a panel, such as 6, gives nullptr. The window then shows no panel, and OK stays
// disabled because the answers that enable it are out of sight.
const SignerType* signerOf(int32_t logonGroup) {
    for (const PanelText& p : panelTexts())
        if (p.signer.group == logonGroup) return &p.signer;
    return nullptr;
}

// One flag for the whole program, handed out by reference so that the window's buttons and
// RunCertificationQuestions write the same variable. It keeps its last value until one of them
// sets it again.
bool& QuestionsCancelled() {
    static bool cancelled = false;
    return cancelled;
}

// Creates the controls only. Which panel shows and what it holds waits for Form_Load, because the
// caller fills in the LEA and period after construction.
frmQuestions::frmQuestions(QWidget* parent) : forms::Form(parent) {
    setName("frmQuestions");
    setCaption("Data modification");
    Move(0, 0, 9990, 7365);
    build();
}

frmQuestions::~frmQuestions() = default;

// Lays out the panels from top to bottom, with top as the running position inside the current
// frame. The panels of the other signers are built too and stay hidden, so the lookups by name
// find their controls as well.
void frmQuestions::build() {
    for (const PanelText& t : panelTexts()) {
        Panel& p = panels_[t.signer.group];
        p.frame = new forms::Frame(client());
        p.frame->setName(t.frame);
        p.frame->setCaption(t.caption);
        p.frame->setVisible(false);
        frames_[t.frame] = p.frame;
        // Below the frame's caption and the border drawn under it.
        int top = 360;
        // Moves top past the label and a gap of 60: the statement, 1200 high, takes top from 360
        // to 1620.
        auto label = [&](const char* caption, int height) {
            auto* l = new forms::Label(p.frame);
            l->setCaption(caption);
            l->setWordWrap(true);
            l->Move(120, top, 6600, height);
            top += height + 60;
        };
        // A Yes/No pair in a box of its own, so that each pair is exclusive within itself; the
        // box is the group a reader names by its question, heard as Tab reaches an answer.
        auto pair = [&](const char* yesName, const char* noName, const char* question) {
            auto* box = new forms::Frame(p.frame);
            box->Move(6840, top - 60, 1560, 360);
            box->setAccessibleName(forms::spokenCaption(QString::fromUtf8(question)));
            auto* yes = new forms::OptionButton(box);
            yes->setName(yesName);
            yes->setCaption("Yes");
            yes->Move(60, 60, 700, 255);
            auto* no = new forms::OptionButton(box);
            no->setName(noName);
            no->setCaption("No");
            no->Move(800, 60, 700, 255);
            options_[yesName] = yes;
            options_[noName] = no;
            return std::pair{yes, no};
        };
        label(t.statement, 1200);
        // The pair is placed at the current top without advancing it, so it must come before the
        // label of its question; called afterwards, the buttons would land one row too low.
        std::tie(p.certYes, p.certNo) = pair(t.certYes, t.certNo, t.certQuestion);
        label(t.certQuestion, 420);
        // This answer only opens or closes OK; it is not written to the database.
        QObject::connect(p.certYes, &forms::OptionButton::Click, this,
                         [this, yes = p.certYes] { openOK(true, yes); });
        QObject::connect(p.certNo, &forms::OptionButton::Click, this,
                         [this, no = p.certNo] { openOK(false, no); });
        // Four questions need the lower boxes to fit the frame height of 6615. They start at 2100
        // and take 480 for the label plus 540 for the box, ending at 6180; with boxes of 900 they
        // would end at 7860.
        const int boxHeight = t.questions.size() > 2 ? 480 : 900;
        for (const StoredQuestionText& q : t.questions) {
            Question question;
            std::tie(question.yes, question.no) = pair(q.yes, q.no, q.text);
            label(q.text, 420);
            question.box = new forms::TextBox(p.frame);
            question.box->setName(q.box);
            question.box->setMultiLine(true);
            question.box->setToolTipText(q.tip);
            // Named by what it takes: the details its Yes asks for.
            forms::setReadName(question.box, QString::fromUtf8(q.message));
            question.box->Move(120, top, 8200, boxHeight);
            top += boxHeight + 60;
            question.message = q.message;
            boxes_[q.box] = question.box;
            // The handler takes the index and the group instead of a reference to the question,
            // because the vector still grows and may move its elements.
            const int index = int(p.questions.size());
            const int32_t group = t.signer.group;
            QObject::connect(question.yes, &forms::OptionButton::Click, this, [this, group, index] {
                // yesClicked looks the index up in the signer's own panel, so a Yes from another
                // panel must not reach it: index 3 exists only for the county.
                if (signer_ && signer_->group == group) yesClicked(index);
            });
            // The No rule holds for every panel, also while the window fills itself.
            QObject::connect(question.no, &forms::OptionButton::Click, this, [box = question.box] {
                box->setText(QString());
                box->setEnabled(false);
            });
            p.questions.push_back(question);
        }
    }
    cmdOK = new forms::CommandButton(client());
    cmdOK->setName("cmdOK");
    cmdOK->setCaption("&OK");
    cmdOK->Move(7080, 6960, 1215, 315);
    cmdCancel = new forms::CommandButton(client());
    cmdCancel->setName("cmdCancel");
    cmdCancel->setCaption("&Cancel");
    cmdCancel->Move(8520, 6960, 1215, 315);
    QObject::connect(cmdOK, &forms::CommandButton::Click, this, [this] { cmdOK_Click(); });
    QObject::connect(cmdCancel, &forms::CommandButton::Click, this, [this] { cmdCancel_Click(); });
}

// This lookup and the two after it answer nullptr for an unknown name and leave their maps
// unchanged.
forms::OptionButton* frmQuestions::option(const std::string& name) const {
    auto it = options_.find(name);
    return it == options_.end() ? nullptr : it->second;
}

forms::TextBox* frmQuestions::commentBox(const std::string& name) const {
    auto it = boxes_.find(name);
    return it == boxes_.end() ? nullptr : it->second;
}

forms::Frame* frmQuestions::panel(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

// Null without a signer, so callers test for that first. Otherwise the lookup cannot fail: the
// signer comes from the same table from which build made the panels.
frmQuestions::Panel* frmQuestions::shown() {
    if (!signer_) return nullptr;
    return &panels_.at(signer_->group);
}

// Order matters here: the signer must be known before fill runs, since it selects the rows to read
// and the panel to fill. OK starts disabled and opens only with a Yes to the certificate-number
// question.
void frmQuestions::Form_Load() {
    cmdOK->setEnabled(false);
    signer_ = signerOf(globalParam().LogonUserGroup);
    for (auto& [group, p] : panels_) {
        p.frame->setVisible(false);
        // The certificate-number question is unanswered at every opening.
        p.certYes->setValue(false);
        p.certNo->setValue(false);
    }
    if (const PanelText* t = [&]() -> const PanelText* {
            for (const PanelText& pt : panelTexts())
                if (signer_ && pt.signer.group == signer_->group) return &pt;
            return nullptr;
        }()) {
        Panel& p = panels_.at(t->signer.group);
        // The frame ends at 120 + 6615 = 6735, which leaves the buttons at 6960 uncovered.
        p.frame->Move(t->left, 120, 8535, 6615);
        p.frame->setVisible(true);
        // What the signer certifies, heard as the window opens (its labels lie in the signer's
        // panel, which a reader takes for their label, so it says none of them); once only, not
        // again as the window comes back from each box (event).
        setAccessibleDescription(QString::fromUtf8(t->statement));
    }
    answered_ = false;
    // While this mark is set, yesClicked ignores the clicks that filling the buttons causes;
    // otherwise a stored Yes would pull the focus into its box during loading.
    loadState_ = "LOAD";
    fill();
    loadState_.clear();
}

bool frmQuestions::event(QEvent* event) {
    // A reader says a window's description each time the window is activated: the statement it
    // said as the window opened goes with the window's first loss of the activation.
    if (event->type() == QEvent::WindowDeactivate) setAccessibleDescription(QString());
    return forms::Form::event(event);
}

// Reads the stored rows, finds the one of the LEA shown and puts its answers into the signer's
// panel. The recordset stays in rs_ because OK writes through it. If the read gives no open
// recordset, the questions show their defaults and cmdOK_Click stops before writing.
void frmQuestions::fill() {
    const LeaKey own{CtyId, distid, SchId};
    Statement s{"SELECT * FROM VemoLeaNotes WHERE FISCAL_YEAR = ? AND PERIOD_ID = ?",
                {vb::Variant::Long(YearId), vb::Variant::Long(PeriodId)}};
    if (sameAnswersFor.empty()) {
        s.append(" AND COUNTY_ID = ? AND SCHOOL_DISTRICT_ID = ? AND SCHOOL_ID = ?",
                 {vb::Variant::Long(CtyId), vb::Variant::Long(distid), vb::Variant::Long(SchId)});
    } else {
        // One read for all the LEAs: the rows of their counties.
        std::set<int32_t> counties{own.county};
        // The set lists a shared county once: LEAs in counties 1, 19 and 1 give the list "1, 19".
        // Rows of LEAs outside the export can come back too; the key comparisons here and in
        // writeAnswers pass over them.
        for (const LeaKey& lea : sameAnswersFor) counties.insert(lea.county);
        std::string list;
        for (int32_t c : counties) list += (list.empty() ? "" : ", ") + paramquery::num(c);
        s.append(" AND COUNTY_ID IN (" + list + ")");
    }
    // Signers of different types have separate rows for the same LEA. writeAnswers matches rows by
    // LEA alone and relies on this filter to leave the other signers' answers untouched.
    if (signer_) s.append(" AND TYPE = ?", {vb::Variant(std::string(signer_->type))});
    s.append(" ORDER BY TYPE");
    clsDataAccess reader;
    rs_ = reader.GetRecordset(s, adoUtils().Conn());
    const bool open = rs_ && rs_->State() != ado::adStateClosed;
    vb::Variant ownRow;  // its bookmark
    if (open) {
        const KeyOf keyOf(*rs_);
        // The bookmark is needed because MoveNext still runs after the match, before the condition
        // ends the loop, so the cursor no longer stands on the row found.
        for (rs_->MoveFirst(); !rs_->IsEOF() && ownRow.isEmpty(); rs_->MoveNext())
            if (keyOf() == own) ownRow = rs_->Bookmark();
    }
    // A comment takes at most what its column holds, typed or pasted.
    if (open && signer_) {
        Panel& p = *shown();
        for (int n = 1; n <= signer_->storedQuestions; ++n) {
            limitToColumn(*p.questions[n - 1].box, *rs_, column(n, "Comments"));
        }
    }
    for (std::string& c : loadedComments_) c.clear();
    // The starting state, which also stands when the LEA has no row yet: No with an empty comment.
    // It covers the hidden panels as well.
    for (auto& [group, p] : panels_)
        for (Question& q : p.questions) {
            q.no->setValue(true);
            q.box->setText(QString());
        }
    if (!ownRow.isEmpty() && signer_) {
        rs_->setBookmark(ownRow);
        Panel& p = *shown();
        for (int n = 1; n <= signer_->storedQuestions; ++n) {
            Question& q = p.questions[n - 1];
            const vb::Variant answer = rs_->Value(column(n));
            // Only 1 counts as Yes; Null, 0 or another number shows as No. writeAnswers stores 1
            // and 0 to match.
            const bool yes = !answer.isNull() && vb::CDbl(answer) == 1.0;
            if (yes)
                q.yes->setValue(true);
            else
                q.no->setValue(true);
            // Set after the buttons, because the click handler of No empties the box. The copy in
            // loadedComments_ lets yesClicked bring the comment back after a change to No and back
            // to Yes.
            loadedComments_[n - 1] = text(rs_->Value(column(n, "Comments")));
            q.box->setText(QString::fromStdString(loadedComments_[n - 1]));
        }
    }
    // Runs last, when the texts are final: a box is open only if it holds more than blanks. A
    // stored Yes without a comment therefore starts with a closed box, which cmdOK_Click opens
    // when it asks for the details.
    for (auto& [group, p] : panels_)
        for (Question& q : p.questions)
            q.box->setEnabled(!vb::Trim(q.box->Text().toStdString()).empty());
}

void frmQuestions::openOK(bool open, QWidget* answer) {
    // Returning when nothing changes keeps the notice from being repeated, for example when No is
    // chosen while OK is still closed after loading.
    if (cmdOK->isEnabled() == open) return;
    cmdOK->setEnabled(open);
    // A clerk who sees the window sees OK open or close with the answer; a reader says no state
    // change of a control without the focus, so it is a notice, in a reader's own words.
    forms::sayNotice(answer,
                     open ? QStringLiteral("OK available.") : QStringLiteral("OK unavailable."));
}

// Opens the comment box of the question just answered with Yes. The box receives the comment as it
// was loaded from the database, not text typed since then.
void frmQuestions::yesClicked(int index) {
    if (loadState_ == "LOAD") return;
    Question& q = shown()->questions[index];
    if (!q.yes->Value()) return;
    // Enabling comes first, since a disabled control cannot take the focus.
    q.box->setEnabled(true);
    q.box->setText(QString::fromStdString(loadedComments_[index]));
    q.box->SetFocus();
}

// Checks first, then writes, then submits; each early return leaves the window open with answered_
// still false. Closing the window after that counts as cancelled in RunCertificationQuestions.
void frmQuestions::cmdOK_Click() {
    QuestionsCancelled() = false;
    Panel* p = shown();
    if (!p) return;
    // The whole panel is checked before the recordset is touched, so a missing comment leaves no
    // half-written answers. A comment of blanks counts as missing, and a No needs none.
    for (Question& q : p->questions) {
        if (q.yes->Value() && vb::Trim(q.box->Text().toStdString()).empty()) {
            forms::MsgBox(QString::fromStdString(q.message), forms::vbOKOnly | forms::vbInformation,
                          "Rollwerk");
            // A Yes that came with the data but without a comment: the signer needs the box.
            q.box->setEnabled(true);
            q.box->SetFocus();
            return;
        }
    }
    if (!rs_ || rs_->State() == ado::adStateClosed) return;  // the read was refused
    writeAnswers(*p);
    clsDataAccess writer;
    // A refused write keeps the questions open with the answers typed; the export waits.
    if (!writer.SubmitRecordset(rs_, {}, adoUtils().Conn())) return;
    // Set only after the database took the rows, because RunCertificationQuestions reads it as
    // proof that the answers are stored.
    answered_ = true;
    Unload();
}

// Puts the panel's answers into the open recordset, one row per LEA; cmdOK_Click submits them
// afterwards. Needs a signer and an open recordset, both of which cmdOK_Click has checked.
void frmQuestions::writeAnswers(const Panel& p) {
    // The same answers for every LEA.
    std::vector<std::pair<ado::Field, vb::Variant>> answers;
    for (int n = 1; n <= signer_->storedQuestions; ++n) {
        const Question& q = p.questions[n - 1];
        // The field objects are fetched once and act on the current row, so the same list serves
        // existing and new rows. For n = 2 the pair goes to Qn2 and Qn2Comments.
        answers.push_back({(*rs_)[column(n)], vb::Variant::Integer(q.yes->Value() ? 1 : 0)});
        answers.push_back(
            {(*rs_)[column(n, "Comments")], vb::Variant(q.box->Text().toStdString())});
    }
    // A row that holds these answers already is left as it is: nothing to write for it.
    auto answer = [&] {
        for (auto& [field, value] : answers)
            if (!field.Value().identical(value)) field.setValue(value);
    };
    const KeyOf keyOf(*rs_);
    // The rows there are, a row made by an earlier refused OK among them, then new ones in the
    // order of the LEAs.
    std::vector<LeaKey> leas{{CtyId, distid, SchId}};
    leas.insert(leas.end(), sameAnswersFor.begin(), sameAnswersFor.end());
    std::set<LeaKey> unanswered(leas.begin(), leas.end());
    // Erasing answers 1 only for an LEA of this export that is still waiting, so rows of other
    // LEAs in the same counties are skipped and an LEA is answered once.
    for (rs_->MoveFirst(); !rs_->IsEOF(); rs_->MoveNext())
        if (unanswered.erase(keyOf())) answer();
    for (const LeaKey& lea : leas) {
        // Whatever is left in the set has no row yet. With three LEAs of which one was found
        // above, this loop passes over that one and adds two rows; erasing here also keeps an LEA
        // listed twice from getting two.
        if (!unanswered.erase(lea)) continue;
        rs_->AddNew();
        // The key columns, year, period and type are those the query in fill selects by, so the
        // next opening finds this row again. The two names are written only here; an existing row
        // keeps its own.
        rs_->setValue("COUNTY_ID", vb::Variant::Long(lea.county));
        rs_->setValue("SCHOOL_DISTRICT_ID", vb::Variant::Long(lea.district));
        rs_->setValue("FISCAL_YEAR", vb::Variant::Long(YearId));
        rs_->setValue("PERIOD_ID", vb::Variant::Long(PeriodId));
        rs_->setValue("SCHOOL_ID", vb::Variant::Long(lea.school));
        rs_->setValue("SCHOOL_DISTRICT_NAME", vb::Variant(SchDistName));
        rs_->setValue("SCHOOL_NAME", vb::Variant(SchName));
        rs_->setValue("TYPE", vb::Variant(std::string(signer_->type)));
        answer();
        // Completes the new row before the next AddNew starts another.
        rs_->Update();
    }
}

void frmQuestions::cmdCancel_Click() {
    // The flag must be set before the window goes, because RunCertificationQuestions looks at it
    // as soon as the modal Show returns. Nothing has been written to the recordset by this path.
    QuestionsCancelled() = true;
    Unload();
}

}  // namespace app
