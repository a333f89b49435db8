#pragma once
// frmMessageBox: the four-button question of the imports (Yes, No, Yes to All, No to All) for a
// record the import would overwrite. MessageBox shows it and answers the code of the button.

#include <array>
#include <cstdint>

#include "forms/Form.h"
#include "vb/Variant.h"

namespace forms {
class CommandButton;
class Label;
}  // namespace forms

namespace app {

// The answer codes of the four buttons.
inline constexpr int16_t kAnswerYes = 6;
inline constexpr int16_t kAnswerNo = 7;
inline constexpr int16_t kAnswerYesToAll = 1;
inline constexpr int16_t kAnswerNoToAll = 2;

class frmMessageBox : public forms::Form {
  public:
    explicit frmMessageBox(QWidget* parent = nullptr);

    forms::Label* lblMessage = nullptr;
    // 0 "&Yes" (Enter), 1 "&No" (Esc), 2 "Yes to &All", 3 "N&o to All".
    std::array<forms::CommandButton*, 4> cmdAction{};

    // Keeps the button's answer code and unloads the question.
    void cmdAction_Click(int Index);
};

// Shows the question with the title as caption and answers 6 (Yes), 7 (No), 1 (Yes to All) or
// 2 (No to All); 0 for an empty question (nothing is shown) or a question closed without a button.
int16_t MessageBox(const vb::Variant& question, const vb::Variant& title);

}  // namespace app
