// A FormHost that shows nothing and records every request a handler makes, in order, so tests
// (and fuzzers) can drive TForm1 and compare what the user would have seen.
#pragma once

#include "platform/FormModel.h"

#include <string>
#include <vector>

struct RecordingHost : platform::FormHost {
    enum class Kind { Message, Confirmation, Question, Focus, Close, Move, Repaint };
    struct Event {
        Kind kind;
        std::u16string text; // message text, control name, or label caption
        int32_t left = 0, top = 0;
        bool operator==(const Event&) const = default;
    };

    std::vector<Event> Events;
    int32_t Left = 0, Top = 0; // what FormLeft and FormTop answer
    bool Answer = false;       // what AskYesNo answers: true for はい
    bool CloseRequested = false;

    void ShowMessage(const std::u16string& text) override {
        Events.push_back({Kind::Message, text});
    }
    void ShowConfirmation(const std::u16string& text) override {
        Events.push_back({Kind::Confirmation, text});
    }
    bool AskYesNo(const std::u16string& text) override {
        Events.push_back({Kind::Question, text});
        return Answer;
    }
    void SetFocus(platform::TControl& control) override {
        Events.push_back({Kind::Focus, control.Name});
    }
    void Close() override {
        CloseRequested = true;
        Events.push_back({Kind::Close, {}});
    }
    int32_t FormLeft() override { return Left; }
    int32_t FormTop() override { return Top; }
    void MoveForm(int32_t left, int32_t top) override {
        Left = left;
        Top = top;
        Events.push_back({Kind::Move, {}, left, top});
    }
    void RepaintLabel(platform::TLabel& label) override {
        Events.push_back({Kind::Repaint, label.Caption});
    }

    // The texts of the message, confirmation and question boxes, in order.
    std::vector<std::u16string> Boxes() const {
        std::vector<std::u16string> texts;
        for (const Event& e : Events)
            if (e.kind == Kind::Message || e.kind == Kind::Confirmation || e.kind == Kind::Question)
                texts.push_back(e.text);
        return texts;
    }
    void Clear() {
        Events.clear();
        CloseRequested = false;
    }
};
