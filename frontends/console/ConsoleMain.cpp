// The headless kz38 or kz37: the same dialog TForm1, shown as text, filled from command-line
// options and answered OK or Cancel, so the tools can run in scripts and tests without the host's
// screen. The build makes one program of this source for each tool, naming its ToolKind KZ_TOOL.
#include "app/DialogInputs.h"
#include "app/Unit1.h"
#include "frontends/console/ConsoleHost.h"
#include "platform/Console.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The tool this program is.
const ToolKind& kTool = KZ_TOOL;

constexpr int kExitDone = 0;
constexpr int kExitNothingWritten = 1;
constexpr int kExitUsage = 2;

// The dialog's inputs as options, in the dialog's tab order: by the control's name or by what it
// means.
struct InputOption {
    const char* meaning;
    platform::TControl* control;
};

std::vector<InputOption> InputOptions(TForm1& form) {
    std::vector<InputOption> options;
    for (const DialogInput& input : kDialogInputs)
        options.push_back({input.meaning, &ControlOf(form, input)});
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) {
        return a.control->TabOrder < b.control->TabOrder;
    });
    return options;
}

std::string Utf8(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

// The dialog's own words for an input: the labels beside it, or its caption.
std::u16string DialogLabel(const TForm1& form, const platform::TControl& control) {
    std::u16string text;
    for (const auto& label : form.Labels) {
        if (label->FocusControl != &control) continue;
        if (!text.empty()) text += u" ";
        text += label->Caption;
    }
    if (text.empty()) text = control.Caption;
    return text;
}

const std::vector<std::u16string>* ItemsOf(const platform::TControl& control) {
    if (control.Kind == platform::ControlKind::ComboBox)
        return &static_cast<const platform::TComboBox&>(control).Items;
    if (control.Kind == platform::ControlKind::RadioGroup)
        return &static_cast<const platform::TRadioGroup&>(control).Items;
    return nullptr;
}

std::u16string ValueText(const platform::TControl& control) {
    switch (control.Kind) {
    case platform::ControlKind::Edit:
        return u"\"" + static_cast<const platform::TEdit&>(control).Text + u"\"";
    case platform::ControlKind::CheckBox:
        return static_cast<const platform::TCheckBox&>(control).Checked ? u"1 (on)" : u"0 (off)";
    case platform::ControlKind::ComboBox:
    case platform::ControlKind::RadioGroup: {
        const int32_t index = control.Kind == platform::ControlKind::ComboBox
                                  ? static_cast<const platform::TComboBox&>(control).ItemIndex()
                                  : static_cast<const platform::TRadioGroup&>(control).ItemIndex();
        if (index < 0) return u"(none)";
        return IntToText(index) + u" " + (*ItemsOf(control))[static_cast<size_t>(index)];
    }
    default:
        return {};
    }
}

std::u16string ValueForm(const platform::TControl& control) {
    switch (control.Kind) {
    case platform::ControlKind::Edit: {
        const auto& edit = static_cast<const platform::TEdit&>(control);
        return u"text, at most " + IntToText(edit.MaxLength) + u" characters";
    }
    case platform::ControlKind::CheckBox:
        return u"0 or 1";
    default: {
        std::u16string form = u"entry number or text:";
        const auto* items = ItemsOf(control);
        if (items->empty()) form += u" 0 現在の文字種, 1..10 No1..No10";
        for (size_t i = 0; i < items->size(); ++i)
            form += u" " + IntToText(static_cast<int32_t>(i)) + u" " + (*items)[i];
        return form;
    }
    }
}

bool AllDigits(const std::u16string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char16_t c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Puts a value into an input as the user could have chosen or typed it; false when it could not.
bool SetInput(platform::TControl& control, const std::u16string& value) {
    switch (control.Kind) {
    case platform::ControlKind::Edit: {
        auto& edit = static_cast<platform::TEdit&>(control);
        if (edit.MaxLength > 0 && static_cast<int32_t>(value.size()) > edit.MaxLength) return false;
        edit.Text = value;
        return true;
    }
    case platform::ControlKind::CheckBox:
        if (value != u"0" && value != u"1") return false;
        static_cast<platform::TCheckBox&>(control).Checked = value == u"1";
        return true;
    case platform::ControlKind::ComboBox:
    case platform::ControlKind::RadioGroup: {
        const auto& items = *ItemsOf(control);
        int32_t index = -1;
        if (AllDigits(value)) index = TextToInt(value);
        for (size_t i = 0; index < 0 && i < items.size(); ++i)
            if (items[i] == value) index = static_cast<int32_t>(i);
        if (index < 0 || index >= static_cast<int32_t>(items.size())) return false;
        if (control.Kind == platform::ControlKind::ComboBox)
            static_cast<platform::TComboBox&>(control).SetItemIndex(index);
        else
            static_cast<platform::TRadioGroup&>(control).SetItemIndex(index);
        return true;
    }
    default:
        return false;
    }
}

void PrintHelp(TForm1& form) {
    const char* const refusedAtShow =
        kTool.NeedsSettingsFile ? "no kz37.dat" : "too few picked points";
    std::printf("usage: %s [--dir DIR] [--ok | --cancel]%s [--INPUT=VALUE ...]\n"
                "\n"
                "Runs the %s dialog without a screen. DIR is the tool's folder holding\n"
                "JWC_TEMP.TXT and kz37.dat (default: the folder of this executable).\n"
                "  --ok        set the inputs, press OK: exit 0 when the answer was written,\n"
                "              1 when nothing was written (a failed check, a refusal, %s)\n"
                "  --cancel    press Cancel: nothing is written, exit 0\n"
                "  (neither)   print the dialog; on a terminal ask OK or Cancel, else Cancel\n",
                kTool.Name, kTool.NeedsSettingsFile ? " [--continue-chain]" : "", kTool.Name,
                refusedAtShow);
    if (kTool.NeedsSettingsFile)
        std::printf(
            "  --continue-chain\n"
            "              in a saved drawing (the host's \"file=\") with no chain of its own\n"
            "              while kz37.dat's chain is another drawing's: continue that chain\n"
            "              here (the dialog's question answered はい); without it the printed\n"
            "              dialog answers いいえ, and --ok refuses as kz38.exe /q does\n");
    std::printf("  --help      this text\n"
                "Messages and status texts go to standard error. Exit 2: a usage error.\n"
                "\n"
                "Inputs, by control name or by meaning (applied after kz37.dat is loaded):\n");
    for (const InputOption& option : InputOptions(form)) {
        std::printf("  --%s, --%s\n      %s: %s\n", Utf8(option.control->Name).c_str(),
                    option.meaning, Utf8(DialogLabel(form, *option.control)).c_str(),
                    Utf8(ValueForm(*option.control)).c_str());
    }
}

void PrintDialog(TForm1& form) {
    std::FILE* out = stdout;
    console::PrintLine(out, form.Caption);
    for (const InputOption& option : InputOptions(form)) {
        console::PrintLine(out, u"  " + DialogLabel(form, *option.control) + u" [--" +
                                    option.control->Name + u", --" +
                                    platform::Utf8ToUtf16(option.meaning) + u"]: " +
                                    ValueText(*option.control));
    }
    for (const auto& line : form.Memo1.Lines) console::PrintLine(out, u"  | " + line);
    // The line left of OK, at the foot as on the screen.
    console::PrintLine(out, u"  → " + form.LabelPreview.Caption);
}

enum class Answer { Ok, Cancel };

// On a terminal, asks until the user answers; at end of input, Cancel.
Answer AskUser() {
    for (;;) {
        console::PrintLine(stdout, u"ＯＫ (Y) / キャンセル (N)");
        char line[256];
        if (!std::fgets(line, sizeof line, stdin)) return Answer::Cancel;
        const char c = line[0];
        if (c == 'Y' || c == 'y') return Answer::Ok;
        if (c == 'N' || c == 'n') return Answer::Cancel;
    }
}

// An input's text is one line of the line-positional kz37.dat and part of one line of the answer:
// CR or LF would split that line and shift every setting after it, and NUL would end the text
// early wherever it is read as a C string. The dialog's single-line fields cannot hold them.
bool FitsOneLine(std::u16string_view value) noexcept {
    return value.find_first_of(std::u16string_view(u"\r\n\0", 3)) == std::u16string_view::npos;
}

int Usage(const std::string& message) {
    std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", kTool.Name, message.c_str(),
                 kTool.Name);
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    platform::IgnoreFileSizeLimitSignal();
    platform::PrepareConsole();
    console::ConsoleHost host(stderr);
    TForm1 form(host, kTool);

    bool ok = false, cancel = false;
    std::u16string folder;
    std::vector<std::pair<platform::TControl*, std::u16string>> values;
    const std::vector<std::u16string> args = platform::ProgramArguments(argc, argv);
    for (size_t i = 1; i < args.size(); ++i) {
        const std::u16string& text = args[i];
        const std::string arg = Utf8(text);
        if (arg == "--help" || arg == "-h") {
            PrintHelp(form);
            return kExitDone;
        }
        // Only kz38 continues a chain that is there; kz37 starts one.
        if (arg == "--continue-chain" && kTool.NeedsSettingsFile) {
            host.AnswerYes = true;
        } else if (arg == "--ok") {
            ok = true;
        } else if (arg == "--cancel") {
            cancel = true;
        } else if (arg == "--dir") {
            // An empty name is a slip (a variable never set), not a wish for the program's folder.
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage("--dir needs a folder");
            folder = args[++i];
        } else if (arg.rfind("--dir=", 0) == 0) {
            folder = text.substr(6);
            if (folder.empty()) return Usage("--dir needs a folder");
        } else if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            const std::string name = arg.substr(2, arg.find('=') - 2);
            const DialogInput* input = FindDialogInput(form, name);
            if (!input) return Usage("unknown option --" + name);
            platform::TControl* control = &ControlOf(form, *input);
            const std::u16string value = text.substr(text.find(u'=') + 1);
            if (!FitsOneLine(value))
                return Usage("--" + name + " holds a line break or NUL; an input is one line");
            values.emplace_back(control, value);
        } else {
            return Usage("unknown argument " + arg);
        }
    }
    if (ok && cancel) return Usage("--ok and --cancel exclude each other");
    if (!folder.empty()) platform::SetExecutableFolder(folder);
    // --ok is OK without a person, as the exes' /q: nobody is there to answer a question, so the
    // run refuses where the dialog would have asked, unless the answer was given beforehand.
    form.Quick = ok && !host.AnswerYes;

    form.FormShow();
    if (host.CloseRequested) {
        // No settings file for kz38, missing picked points for kz37: the tool refused before
        // the dialog opened.
        form.FormClose();
        return kExitNothingWritten;
    }
    for (auto& [control, value] : values) {
        if (!SetInput(*control, value)) {
            form.Button2Click();
            form.FormClose();
            return Usage("malformed value for --" + Utf8(control->Name) + ": \"" + Utf8(value) +
                         "\" (" + Utf8(ValueForm(*control)) + ")");
        }
    }
    if (!values.empty()) form.InputChange();

    const bool interactive = !ok && !cancel;
    if (interactive) PrintDialog(form);
    for (;;) {
        Answer answer = Answer::Cancel;
        if (ok)
            answer = Answer::Ok;
        else if (interactive && platform::InputIsTerminal())
            answer = AskUser();
        if (answer == Answer::Cancel) {
            form.Button2Click();
            form.FormClose();
            return kExitDone;
        }
        form.Button1Click();
        if (host.CloseRequested) break;
        // A failed check keeps the dialog open: a person may correct nothing here but can
        // still cancel; a script's OK has failed.
        if (ok) {
            form.Button2Click();
            form.FormClose();
            return kExitNothingWritten;
        }
    }
    form.FormClose();
    return form.AnswerWritten ? kExitDone : kExitNothingWritten;
}
