/*
 * Asks a modal question with four answer buttons and returns the code of the one pressed.
 * MessageBox builds the form, shows it and waits; cmdAction_Click hands the answer back through
 * MessageBoxAnswer in AppState. That field therefore has to be cleared before the form is shown
 * and read after it has closed.
 */
#include "app/shell/frmMessageBox.h"

#include "app/data/AppState.h"
#include "forms/Buttons.h"
#include "forms/Label.h"
#include "forms/Twips.h"
#include "vb/Conversion.h"
#include "vb/Procedure.h"

namespace app {
namespace {

struct ButtonDesign {
    const char* caption;
    int16_t answer;
};

// A row's position is also the button's index in cmdAction and in the click handler, so captions
// and codes have to move together.
constexpr std::array<ButtonDesign, 4> kButtons{{
    {"&Yes", kAnswerYes},
    {"&No", kAnswerNo},
    {"Yes to &All", kAnswerYesToAll},
    {"N&o to All", kAnswerNoToAll},
}};

constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kGap = 120;
constexpr int kMessageHeight = 1335;

}  // namespace

frmMessageBox::frmMessageBox(QWidget* parent) : forms::Form(parent) {
    setName(QStringLiteral("frmMessageBox"));
    // In twips, 4 * 1215 + 5 * 120 = 5460 wide: one gap before, between and after the buttons.
    // Button 1 starts at 120 + 1335 = 1455.
    const int width = 4 * kButtonWidth + 5 * kGap;
    const int height = kGap + kMessageHeight + kGap + kButtonHeight + kGap;
    setFixedSize(forms::twipsToPixels(width), forms::twipsToPixels(height));

    lblMessage = new forms::Label(this);
    lblMessage->setName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->Move(kGap, kGap, width - 2 * kGap, kMessageHeight);

    for (int i = 0; i < 4; ++i) {
        auto* button = new forms::CommandButton(this);
        button->setName(QStringLiteral("cmdAction"));
        button->setIndex(i);
        button->setCaption(QString::fromLatin1(kButtons[i].caption));
        button->Move(kGap + i * (kButtonWidth + kGap), 2 * kGap + kMessageHeight, kButtonWidth,
                     kButtonHeight);
        button->setTabIndex(i);
        connect(button, &forms::CommandButton::Click, this, [this, i] { cmdAction_Click(i); });
        cmdAction[i] = button;
    }
    cmdAction[0]->setDefault(true);
    cmdAction[1]->setCancel(true);
}

void frmMessageBox::cmdAction_Click(int Index) {
    vb::Procedure proc("frmMessageBox", "cmdAction_Click", vb::Procedure::ResumeNext);
    proc.step([&] {
        // The answer is stored before Unload, because closing lets the waiting MessageBox go on
        // and read it.
        appState().MessageBoxAnswer = kButtons.at(static_cast<size_t>(Index)).answer;
        Unload();
    });
}

int16_t MessageBox(const vb::Variant& question, const vb::Variant& title) {
    vb::Procedure proc("Utilities", "MessageBox");
    int16_t answer = 0;
    proc.step([&] {
        // Null counts as no question, as an empty text does.
        const std::string text = vb::Variant::Concat(question, "").asString();
        if (text.empty()) return;
        // Without this reset, a box closed without a button would return the answer of the
        // previous question.
        appState().MessageBoxAnswer = 0;
        frmMessageBox box;
        box.lblMessage->setCaption(QString::fromStdString(text));
        box.setCaption(QString::fromStdString(vb::Variant::Concat(title, "").asString()));
        box.Show(forms::vbModal);
        answer = appState().MessageBoxAnswer;
    });
    return answer;
}

}  // namespace app
