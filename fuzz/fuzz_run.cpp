// libFuzzer target: a whole run of either tool — any host file, any settings file, any dialog
// inputs and a disk that may refuse to write — checked for what must hold whatever the input.
//
// Input: an optional first line "kz37" or "kz38" naming the tool (kz38 without one), the host's
// JWC_TEMP.TXT, then a line "@@", the settings file kz37.dat, then a line "@@" and the dialog's
// inputs and the scenario's switches, one "Name=Value" a line (see Split). An input is named as
// the console names it: its control's name or its meaning. Without the first "@@" there is no
// settings file.
#include "app/DialogInputs.h"
#include "app/Messages.h"
#include "app/SettingsFile.h"
#include "app/Unit1.h"
#include "platform/System.h"
#include "platform/TextFile.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ToolTexts.h"
#include "util/MyFunc.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

constexpr std::string_view kSeparator = "\n@@\n";

// The files of the tool's folder, named as the POSIX calls here take them.
const std::string kTempName = platform::Utf16ToUtf8(kTempFileName);
const std::string kDatName = platform::Utf16ToUtf8(kDatFileName);
const std::string kLockName = platform::Utf16ToUtf8(kToolLockFileName);
const std::string kChainsName = platform::Utf16ToUtf8(kChainsFileName);

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_run: %s\n", what);
    std::abort();
}

// Catches the command lines at the moment the run hands them to the writer: the status
// kWritingStatus is shown right before the answer is saved.
struct CapturingHost : RecordingHost {
    TForm1* form = nullptr;
    std::optional<std::vector<std::u16string>> answerLines;
    bool answerUtf8 = false;

    void RepaintLabel(platform::TLabel& label) override {
        RecordingHost::RepaintLabel(label);
        if (!form || !form->JG || label.Caption != kWritingStatus) return;
        const TJGdata& jg = *form->JG;
        if (jg.t_MemN <= 0)
            answerLines = std::vector<std::u16string>{u"hq"};
        else
            answerLines =
                std::vector<std::u16string>(jg.t_Mem.begin(), jg.t_Mem.begin() + jg.t_MemN);
        answerUtf8 = jg.MojiCode;
    }
};

// One file of the tool's folder before the run: absent, a folder of that name, or these bytes.
struct FolderEntry {
    enum class Kind { Absent, Folder, File } kind = Kind::Absent;
    std::string bytes;
};

struct Scenario {
    const ToolKind* tool = &kKz38Tool;
    FolderEntry host, settings;
    std::vector<std::pair<std::string, std::string>> inputs;
    std::string presses = "O"; // O: OK, C: Cancel, in turn until the dialog closes
    bool writeFails = false;
    int32_t left = 120, top = 80;
};

void RemoveFolder();

// Never destroyed: RemoveFolder still needs it when the program ends.
const std::string& Folder() {
    static const std::string& folder = *[] {
        // A RAM disk when there is one: every answer and settings write ends in fsync.
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/kz38-fuzz-run-XXXXXX";
        if (!mkdtemp(pattern.data())) Fail("cannot make the tool's folder");
        std::atexit(RemoveFolder);
        return new std::string(pattern + "/");
    }();
    return folder;
}

std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    if (DIR* dir = opendir(Folder().c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

void RemovePath(const std::string& path) {
    if (unlink(path.c_str()) != 0) rmdir(path.c_str());
}

// A run that ends normally leaves no folder behind; one that fails a check keeps it to look at.
void RemoveFolder() {
    for (const auto& name : FolderNames()) RemovePath(Folder() + name);
    rmdir(Folder().c_str());
}

void WriteRaw(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("cannot write a fixture file");
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) Fail("cannot write a fixture file");
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    close(fd);
}

void Place(const std::string& name, const FolderEntry& entry) {
    const std::string path = Folder() + name;
    if (entry.kind == FolderEntry::Kind::Folder) {
        if (mkdir(path.c_str(), 0755) != 0) Fail("cannot make a fixture folder");
    } else if (entry.kind == FolderEntry::Kind::File) {
        WriteRaw(path, entry.bytes);
    }
}

FolderEntry Observe(const std::string& name) {
    const std::string path = Folder() + name;
    FolderEntry entry;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return entry;
    if (S_ISDIR(info.st_mode)) {
        entry.kind = FolderEntry::Kind::Folder;
        return entry;
    }
    entry.kind = FolderEntry::Kind::File;
    if (!platform::ReadFileBytes(platform::Utf8ToUtf16(path), entry.bytes))
        Fail("cannot read back");
    return entry;
}

bool Same(const FolderEntry& a, const FolderEntry& b) {
    return a.kind == b.kind && a.bytes == b.bytes;
}

// The tool a first line names; the input without that line.
const ToolKind& TakeTool(std::string_view& data) {
    for (const ToolKind* tool : {&kKz37Tool, &kKz38Tool}) {
        const std::string line = std::string(tool->Name) + "\n";
        if (data.starts_with(line)) {
            data.remove_prefix(line.size());
            return *tool;
        }
    }
    return kKz38Tool;
}

Scenario Split(std::string_view data) {
    Scenario s;
    s.tool = &TakeTool(data);
    const size_t first = data.find(kSeparator);
    s.host = {FolderEntry::Kind::File, std::string(data.substr(0, first))};
    if (first == std::string_view::npos) return s;
    data.remove_prefix(first + kSeparator.size());
    const size_t second = data.find(kSeparator);
    s.settings = {FolderEntry::Kind::File, std::string(data.substr(0, second))};
    if (second == std::string_view::npos) return s;
    data.remove_prefix(second + kSeparator.size());
    while (!data.empty()) {
        const size_t end = data.find('\n');
        const std::string_view line = data.substr(0, end);
        data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string name(line.substr(0, equals));
        const std::string value(line.substr(equals + 1));
        if (name == "Press")
            s.presses = value;
        else if (name == "WriteFail")
            s.writeFails = value == "1";
        else if (name == "Left")
            s.left = TextToInt(platform::Utf8ToUtf16(value));
        else if (name == "Top")
            s.top = TextToInt(platform::Utf8ToUtf16(value));
        else if (name == "Host" && value == "folder")
            s.host.kind = FolderEntry::Kind::Folder;
        else if (name == "Host" && value == "absent")
            s.host.kind = FolderEntry::Kind::Absent;
        else if (name == "Settings" && value == "folder")
            s.settings.kind = FolderEntry::Kind::Folder;
        else if (name == "Settings" && value == "absent")
            s.settings.kind = FolderEntry::Kind::Absent;
        else
            s.inputs.emplace_back(name, value);
    }
    if (s.host.kind != FolderEntry::Kind::File) s.host.bytes.clear();
    if (s.settings.kind != FolderEntry::Kind::File) s.settings.bytes.clear();
    return s;
}

// Puts a value into an input as a user could have: an edit's text on one line (a single-line
// edit holds no line break), a list's or group's index, a check box's state. A name that is no
// input's is passed over.
void ApplyInput(TForm1& form, const std::string& name, const std::string& value) {
    const DialogInput* input = FindDialogInput(form, name);
    if (!input) return;
    std::u16string text = platform::Utf8ToUtf16(value);
    std::erase_if(text, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    std::visit(
        [&](auto member) {
            auto& control = form.*member;
            using Control = std::remove_cvref_t<decltype(control)>;
            if constexpr (std::is_same_v<Control, platform::TEdit>)
                control.Text = text;
            else if constexpr (std::is_same_v<Control, platform::TCheckBox>)
                control.Checked = TextToInt(text) != 0;
            else
                control.SetItemIndex(TextToInt(text));
        },
        input->control);
}

// A number as the tool writes one: [-]digits[.digits][E[+|-]digits], finite when read back, and
// not read back as 0 unless every digit of its mantissa is 0.
bool IsWrittenNumber(std::u16string_view field) {
    size_t i = 0;
    if (i < field.size() && field[i] == u'-') ++i;
    bool digit = false, nonZero = false, point = false;
    for (; i < field.size(); ++i) {
        const char16_t c = field[i];
        if (c >= u'0' && c <= u'9') {
            digit = true;
            nonZero = nonZero || c != u'0';
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digit) return false;
    if (i < field.size() && (field[i] == u'E' || field[i] == u'e')) {
        ++i;
        if (i < field.size() && (field[i] == u'+' || field[i] == u'-')) ++i;
        if (i == field.size()) return false;
        for (; i < field.size(); ++i)
            if (field[i] < u'0' || field[i] > u'9') return false;
    }
    if (i != field.size()) return false;
    const double value = TextToReal(field);
    return std::isfinite(value) && (value != 0 || !nonZero);
}

bool LooksNumeric(std::u16string_view field) {
    return !field.empty() && ((field[0] >= u'0' && field[0] <= u'9') || field[0] == u'-' ||
                              field[0] == u'+' || field[0] == u'.');
}

bool HasNonFiniteWord(std::u16string_view text) {
    std::u16string lower(text);
    for (auto& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return lower.find(u"inf") != std::u16string::npos || lower.find(u"nan") != std::u16string::npos;
}

// Every field of a command line before its text is a code or a number that reads back finite.
void CheckCommandLine(const std::u16string& line) {
    const size_t quote = line.find(u'"');
    const std::u16string_view fields = std::u16string_view(line).substr(0, quote);
    if (HasNonFiniteWord(fields)) Fail("a command line holds inf or nan");
    size_t pos = 0;
    bool first = true;
    while (pos <= fields.size()) {
        size_t end = fields.find(u' ', pos);
        if (end == std::u16string_view::npos) end = fields.size();
        const std::u16string_view field = fields.substr(pos, end - pos);
        if ((!first || LooksNumeric(field)) && !field.empty() && !IsWrittenNumber(field))
            Fail("a command line holds a number that does not read back");
        first = false;
        pos = end + 1;
    }
}

// The lines of a file written by the tool: each one ends in CR LF, nothing after the last.
std::vector<std::u16string> CrLfLines(std::string_view bytes, bool utf8) {
    if (bytes.empty() || !bytes.ends_with("\r\n")) Fail("a written file does not end in CR LF");
    platform::TextEncoding encoding{};
    const std::u16string text =
        utf8 ? platform::Utf8ToUtf16(bytes) : platform::DecodeText(bytes, encoding);
    std::vector<std::u16string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') Fail("a written file holds a lone LF");
        if (text[i] != u'\r') continue;
        if (i + 1 >= text.size() || text[i + 1] != u'\n') Fail("a written file holds a lone CR");
        lines.push_back(text.substr(start, i - start));
        start = i + 2;
        ++i;
    }
    return lines;
}

void CheckAnswer(const Scenario& s, const CapturingHost& host, const FolderEntry& answer) {
    if (!host.answerLines) {
        if (!Same(answer, s.host)) Fail("the host's file changed without an answer");
        return;
    }
    if (s.writeFails) {
        // The settings, written first, fail: the answer is not even tried.
        if (!Same(answer, s.host)) Fail("the host's file changed on a disk that takes nothing");
        return;
    }
    if (s.host.kind == FolderEntry::Kind::Folder) {
        // A failed answer leaves no file the host could take for one.
        if (answer.kind == FolderEntry::Kind::File) Fail("a file survives a failed answer");
        return;
    }
    if (answer.kind != FolderEntry::Kind::File) Fail("the answer is missing");
    const bool hostUtf8 =
        s.host.kind == FolderEntry::Kind::File && s.host.bytes.starts_with("\xEF\xBB\xBF");
    if (host.answerUtf8 != hostUtf8) Fail("the answer's encoding is not the host's");
    if (answer.bytes != platform::EncodeTextLines(*host.answerLines, hostUtf8))
        Fail("the answer is not the lines the run sent");
    std::string_view body = answer.bytes;
    if (hostUtf8) {
        if (!body.starts_with("\xEF\xBB\xBF")) Fail("the UTF-8 answer lacks its mark");
        body.remove_prefix(3);
    }
    const auto lines = CrLfLines(body, hostUtf8);
    if (lines.size() != host.answerLines->size()) Fail("the answer's line count differs");
    for (const auto& line : *host.answerLines) CheckCommandLine(line);
}

void CheckSettings(const Scenario& s, const FolderEntry& settings) {
    if (Same(settings, s.settings)) return;
    if (settings.kind != FolderEntry::Kind::File) Fail("the settings file was lost");
    std::string_view body = settings.bytes;
    if (!body.starts_with("\xEF\xBB\xBF")) Fail("saved settings lack the UTF-8 mark");
    body.remove_prefix(3);
    const auto lines = CrLfLines(body, true);
    if (lines.size() != SettingsLine::Count) Fail("saved settings are not 31 lines");
    for (int32_t line = 0; line < SettingsLine::Count; ++line) {
        const std::u16string& text = lines[static_cast<size_t>(line)];
        const SettingsKind kind = SettingsKindOf(line);
        if (kind != SettingsKind::EditText && !IsWrittenNumber(text))
            Fail("a settings number does not read back");
        if (kind == SettingsKind::CheckBox && text != u"0" && text != u"1")
            Fail("a settings check box is not 0 or 1");
    }
}

// Without an answer the host draws nothing, so the chain stored must be the one loaded: kz37
// leaves the settings file as it was, kz38 writes each coordinate as it writes the value it read
// (the options and the position may have been saved).
void CheckChainFollowsTheAnswer(const Scenario& s, const FolderEntry& answer,
                                const FolderEntry& settings) {
    const bool answered = answer.kind == FolderEntry::Kind::File && !Same(answer, s.host);
    if (answered || Same(settings, s.settings)) return;
    if (!s.tool->NeedsSettingsFile) Fail("kz37 changed the settings without an answer");
    if (s.settings.kind != FolderEntry::Kind::File) return;
    platform::TextEncoding encoding{};
    std::vector<std::u16string> before, after;
    platform::SplitLines(
        platform::DecodeText(s.settings.bytes, encoding, platform::Unmarked::Utf8WhenValid),
        before);
    platform::SplitLines(platform::DecodeText(settings.bytes, encoding), after);
    if (after.size() != SettingsLine::Count) Fail("saved settings are not 31 lines");
    for (size_t line = SettingsLine::P1x; line < after.size() && line < before.size(); ++line)
        if (RealToText(TextToReal(before[line])) != after[line])
            Fail("the chain moved without an answer");
}

// The value in the line left of OK where it promises one: its text between 「 and 」 after the
// place's words.
std::optional<std::u16string> PromisedValue(const std::u16string& promise) {
    for (const char16_t* place : {kAbovePreview, kBelowPreview, kFirstPreview}) {
        const std::u16string opening = std::u16string(place) + u"「";
        if (promise.starts_with(opening) && promise.ends_with(u"」"))
            return promise.substr(opening.size(), promise.size() - opening.size() - 1);
    }
    return std::nullopt;
}

// OK did what the line left of it said: drew the promised value, once, or showed the box the line
// named (its first box after OK). Only the writer finds a sum of finite numbers that overflows: a
// promised value may still end in the overflow box.
void CheckPromise(const std::u16string& promise, const CapturingHost& host, size_t boxesBefore) {
    const std::vector<std::u16string> boxes = host.Boxes();
    const std::u16string firstBox = boxes.size() > boxesBefore ? boxes[boxesBefore] : u"";
    const std::optional<std::u16string> value = PromisedValue(promise);
    if (!value) {
        if (host.answerLines) Fail("OK drew where the line left of it named a refusal");
        const std::u16string named = promise == kInsidePreview ? kInsideMessage : promise;
        if (firstBox != named) Fail("OK showed another box than the line left of it named");
        return;
    }
    if (!host.answerLines) {
        if (firstBox != kOverflowMessage)
            Fail("OK drew nothing where the line left of it promised a value");
        return;
    }
    if (testsupport::TextsDrawn(*host.answerLines) != std::vector<std::u16string>{*value})
        Fail("OK drew another value than the line left of it promised");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Scenario s = Split(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& name : FolderNames()) RemovePath(Folder() + name);
    Place(kTempName, s.host);
    Place(kDatName, s.settings);
    platform::SetExecutableFolder(platform::Utf8ToUtf16(Folder()));
    platform::SetWriteFailureForTest(s.writeFails);

    CapturingHost host;
    bool okPressed = false;
    host.Left = s.left;
    host.Top = s.top;
    {
        TForm1 form(host, *s.tool);
        host.form = &form;
        form.FormShow();
        std::u16string promise;
        std::optional<size_t> boxesBeforeOk;
        if (!host.CloseRequested) {
            for (const auto& [name, value] : s.inputs) ApplyInput(form, name, value);
            form.InputChange();
            promise = form.LabelPreview.Caption;
            for (const char press : s.presses) {
                if (press == 'C') {
                    form.Button2Click();
                } else {
                    if (!boxesBeforeOk) boxesBeforeOk = host.Boxes().size();
                    form.Button1Click();
                }
                if (host.CloseRequested) break;
            }
        }
        // A dialog still open is closed by its close box.
        okPressed = form.OKflag;
        form.FormClose();
        if (boxesBeforeOk) CheckPromise(promise, host, *boxesBeforeOk);
        if (host.answerLines) {
            for (double v : {form.p1x, form.p1y, form.p2x, form.p2y, form.p3x, form.p3y})
                if (!std::isfinite(v)) Fail("the stored chain is not finite");
        }
    }
    platform::SetWriteFailureForTest(false);

    for (const auto& text : host.Boxes())
        if (!testsupport::IsToolMessage(text))
            Fail("a box shows a text that is not the tool's own");
    for (const auto& name : FolderNames())
        if (name != kTempName && name != kDatName && name != kLockName && name != kChainsName)
            Fail("a stray file is left behind");
    const FolderEntry answer = Observe(kTempName);
    const FolderEntry settings = Observe(kDatName);
    const FolderEntry chains = Observe(kChainsName);
    // Refused before the dialog opened, cancelled, or closed by its close box: nothing changes.
    if (!okPressed && (!Same(answer, s.host) || !Same(settings, s.settings)))
        Fail("a run without OK changed a file");
    // The chains per drawing are recorded with a drawn answer only.
    if (chains.kind != FolderEntry::Kind::Absent &&
        !(host.answerLines && answer.kind == FolderEntry::Kind::File && !Same(answer, s.host)))
        Fail("the chains per drawing changed without an answer");
    CheckAnswer(s, host, answer);
    CheckSettings(s, settings);
    CheckChainFollowsTheAnswer(s, answer, settings);
    return 0;
}
