// The headless front end's FormHost: message boxes and status texts go to standard error as
// UTF-8, focus moves are remembered, the form's position is whatever MoveForm last set.
#pragma once

#include "platform/FormModel.h"

#include <cstdio>
#include <string>

namespace console {

class ConsoleHost : public platform::FormHost {
  public:
    explicit ConsoleHost(std::FILE* messages) : out(messages) {}

    void ShowMessage(const std::u16string& text) override;
    void ShowConfirmation(const std::u16string& text) override;
    // Prints the question and the answer given beforehand (AnswerYes).
    bool AskYesNo(const std::u16string& text) override;
    void SetFocus(platform::TControl& control) override { Focused = &control; }
    void Close() override { CloseRequested = true; }
    int32_t FormLeft() override { return Left; }
    int32_t FormTop() override { return Top; }
    void MoveForm(int32_t left, int32_t top) override {
        Left = left;
        Top = top;
    }
    void RepaintLabel(platform::TLabel& label) override;

    bool CloseRequested = false;
    bool AnswerYes = false; // what a question is answered: いいえ unless told
    platform::TControl* Focused = nullptr;
    int32_t Left = 0;
    int32_t Top = 0;

  private:
    std::FILE* out;
};

// Writes the text as UTF-8 followed by a line end.
void PrintLine(std::FILE* stream, const std::u16string& text);

} // namespace console
