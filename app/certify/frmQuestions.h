#pragma once
// frmQuestions ("Data modification"): the signer's panel of the logon group, with the statement,
// the certificate-number question that must be answered Yes before OK, and the stored questions,
// each with a comment box that a Yes requires. The window shows the stored answers of its own
// LEA; OK writes the answers into VemoLeaNotes for its own LEA and for every LEA of
// `sameAnswersFor`, in one write; Cancel writes nothing. A screen reader hears the signer's
// statement as the window opens (once: not again as it comes back from a box), each answer with
// its question (the Yes/No pair is a group named by it; Tab comes to the answer given), each
// comment box by the details it takes, and OK opening or closing with the first question's answer.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class Frame;
class OptionButton;
class TextBox;
}  // namespace forms

namespace app {

// One signer of the table of signer types.
struct SignerType {
    int32_t group;
    const char* type;  // VemoLeaNotes.TYPE
    int storedQuestions;
};
// The signer of a logon group; nullptr for a group that signs nothing.
const SignerType* signerOf(int32_t logonGroup);

class frmQuestions : public forms::Form {
  public:
    explicit frmQuestions(QWidget* parent = nullptr);
    ~frmQuestions() override;

    // The key and names of the row; set before Show.
    int32_t CtyId = 0;
    int32_t distid = 0;
    int32_t PeriodId = 0;
    int32_t YearId = 0;
    int32_t SchId = 0;
    std::string SchDistName;
    std::string SchName;

    // The other LEAs whose rows take the same answers (an export of several LEAs is signed
    // once); set before Show.
    struct LeaKey {
        int32_t county = 0, district = 0, school = 0;
        auto operator<=>(const LeaKey&) const = default;
    };
    std::vector<LeaKey> sameAnswersFor;

    forms::CommandButton* cmdOK = nullptr;
    forms::CommandButton* cmdCancel = nullptr;

    // Controls by their names (optYes1County, txtQn1CommentsCounty, Option1, fraCounty, ...);
    // nullptr for an unknown name.
    forms::OptionButton* option(const std::string& name) const;
    forms::TextBox* commentBox(const std::string& name) const;
    forms::Frame* panel(const std::string& name) const;

    // True once OK has stored the answers of this opening.
    bool answered() const { return answered_; }

    void cmdOK_Click();
    void cmdCancel_Click();

  protected:
    void Form_Load() override;
    bool event(QEvent* event) override;

  private:
    struct Question {
        forms::OptionButton* yes = nullptr;
        forms::OptionButton* no = nullptr;
        forms::TextBox* box = nullptr;
        std::string message;
    };
    struct Panel {
        forms::Frame* frame = nullptr;
        forms::OptionButton* certYes = nullptr;
        forms::OptionButton* certNo = nullptr;
        std::vector<Question> questions;
    };
    void build();
    void fill();
    void yesClicked(int index);
    // OK opened (the certificate numbers verified) or closed by `answer`, told to a reader.
    void openOK(bool open, QWidget* answer);
    Panel* shown();

    std::map<int32_t, Panel> panels_;  // by logon group
    std::map<std::string, forms::OptionButton*> options_;
    std::map<std::string, forms::TextBox*> boxes_;
    std::map<std::string, forms::Frame*> frames_;
    const SignerType* signer_ = nullptr;
    // Writes the panel's answers into the row of each LEA of this opening, made when it has
    // none.
    void writeAnswers(const Panel& p);

    // The stored rows of the signer's type of this opening's LEAs (and others of their
    // counties); a row made by a refused OK stays in it, so that a retry writes the same row.
    ado::RecordsetPtr rs_;
    bool answered_ = false;
    std::string loadedComments_[4];
    std::string loadState_;
};

}  // namespace app
