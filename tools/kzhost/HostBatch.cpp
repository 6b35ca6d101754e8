// The host's batch files: reading one as the host does (memo, directives, program line), the
// exchange file the host writes for its directives, and one run of its program.
#include "tools/kzhost/KzHost.h"

#include "app/Unit1.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <cctype>

namespace kzhost {

namespace {

// The host looks for a directive's "#" within the first 10 bytes of a line only.
constexpr size_t kDirectiveReach = 10;
// Points the host can ask for: #1 to #99 (#0 is the origin, refused below).
constexpr int32_t kLastPointNumber = 99;
// The host pads each text-type colour to this width.
constexpr size_t kHostColourWidth = 6;

struct Refusal {
    std::string_view directive;
    const char16_t* reason;
};

// Directives that would break the tools: both work in drawing units about the sheet's centre,
// and kz37.dat holds absolute points that kz37 and kz38 must read in one frame.
constexpr Refusal kRefused[] = {
    {"#bz", u"is refused: it hands over paper millimetres, and the tools work in drawing units"},
    {"#hp", u"is refused: it moves the origin, and kz37 and kz38 must share one frame"},
    {"#0", u"is refused: it makes a point the origin, and kz37 and kz38 must share one frame"},
};

// Directives that ask the host for more than kzhost keeps: layer states and names (#gn),
// entities selected by the user (all but #h0), and others it does not know. It refuses them rather
// than write a file the host would not write.
const char16_t* const kCannotHonour = u"is not honoured by kzhost";

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& character : lower)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return lower;
}

// The lines of a batch file as bytes; CR LF and LF end a line.
std::vector<std::string_view> ByteLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A comment line of cmd.exe: "REM" in any case, then a blank or the end.
bool IsRemark(std::string_view line) {
    const std::string_view trimmed = TrimBlanks(line);
    return trimmed.size() >= 3 && Lower(trimmed.substr(0, 3)) == "rem" &&
           (trimmed.size() == 3 || trimmed[3] == ' ' || trimmed[3] == '\t');
}

// Where the directive of a line starts: the "#" of "REM #…" or "rem #…" within the host's reach,
// or npos for a line the host does not read as a directive.
size_t DirectiveStart(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string_view::npos;
    const std::string_view word = line.substr(first, 3);
    if (word != "REM" && word != "rem") return std::string_view::npos;
    const size_t hash = line.find_first_not_of(" \t", first + 3);
    if (hash == first + 3 || hash == std::string_view::npos || line[hash] != '#' ||
        hash >= kDirectiveReach)
        return std::string_view::npos;
    return hash;
}

std::u16string Text(std::string_view bytes) {
    return platform::AnsiToUtf16(bytes);
}

// Text of the batch file quoted in a message, cut to a length a message can show.
constexpr size_t kQuotedLength = 80;

std::u16string Quoted(std::string_view bytes) {
    std::u16string text = Text(bytes);
    if (text.size() <= kQuotedLength) return text;
    size_t cut = kQuotedLength;
    if (text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF) --cut; // keep a pair whole
    return text.substr(0, cut) + u"…";
}

// "#12" gives 12; anything else that starts with "#" and a digit gives -1.
int32_t PointNumber(std::string_view directive) {
    if (directive.size() < 2 || directive.size() > 3) return -1;
    int32_t number = 0;
    for (char digit : directive.substr(1)) {
        if (digit < '0' || digit > '9') return -1;
        number = number * 10 + (digit - '0');
    }
    return number;
}

bool Fail(std::u16string& error, const std::u16string& reason) {
    error = reason;
    return false;
}

// Applies one directive; false, with the reason, for one kzhost must refuse.
bool ApplyDirective(std::string_view directive, std::string_view rest, BatchFile& batch,
                    std::u16string& error) {
    // As the batch file has it, and as a message quotes it.
    const std::u16string name = Text(directive), quoted = Quoted(directive);
    for (const Refusal& refusal : kRefused)
        if (directive == refusal.directive) return Fail(error, quoted + u" " + refusal.reason);
    batch.directives.push_back(name);
    if (directive.size() > 1 && directive[1] >= '0' && directive[1] <= '9') {
        const int32_t number = PointNumber(directive);
        if (number < 1 || number > kLastPointNumber) return Fail(error, quoted + u" is no point");
        for (const PointPrompt& point : batch.points)
            if (point.number == number) return Fail(error, quoted + u" asks for a point twice");
        batch.points.push_back({number, Text(TrimBlanks(rest))});
        return true;
    }
    if (directive == "#zw") {
        batch.lineWidths = true;
    } else if (directive == "#zz") {
        batch.attributeBits = true;
    } else if (directive == "#zs") {
        batch.sheetSize = true;
    } else if (directive == "#hr") {
        batch.repeat = true;
    } else if (directive == "#hf") {
        batch.drawingFile = true;
    } else if (directive != "#jww" && directive != "#cd" && directive != "#h0" &&
               directive != "#e") {
        return Fail(error, quoted + u" " + kCannotHonour);
    }
    return true;
}

// The tools' quick switch, in the spellings they accept.
bool IsQuickSwitchWord(std::string_view word) {
    return IsQuickSwitch(Text(word));
}

// The program of the line cmd.exe runs, as the host waits for it: a plain "NAME.exe", or
// "start /w NAME.exe"; a "start" without /w returns at once, before the tool has answered. The
// program may be followed by the quick switch, the one argument the tools take.
bool ReadProgramLine(std::string_view line, BatchFile& batch, std::u16string& error) {
    std::vector<std::string_view> words;
    for (std::string_view rest = TrimBlanks(line); !rest.empty();) {
        const size_t end = rest.find_first_of(" \t");
        words.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : TrimBlanks(rest.substr(end));
    }
    if (!words.empty() && Lower(words[0]) == "start") {
        if (words.size() < 2 || (Lower(words[1]) != "/w" && Lower(words[1]) != "/wait"))
            return Fail(error, u"the program line \"" + Quoted(line) +
                                   u"\" does not wait for the tool (start without /w)");
        words.erase(words.begin(), words.begin() + 2);
    }
    if (words.empty() || words[0].find_first_of("/\\:") != std::string_view::npos ||
        !std::all_of(words.begin() + 1, words.end(), IsQuickSwitchWord))
        return Fail(error, u"the program line \"" + Quoted(line) +
                               u"\" is not one program of the tool's folder, alone or with /q");
    if (!batch.program.empty()) return Fail(error, u"more than one program line");
    batch.program = words[0];
    batch.arguments.assign(words.begin() + 1, words.end());
    return true;
}

bool IsEchoOff(std::string_view line) {
    const std::string lower = Lower(TrimBlanks(line));
    return lower == "@echo off" || lower == "echo off";
}

// What the host and the tools need of every batch file, checked once all of it is read.
bool CheckComplete(const BatchFile& batch, bool ended, std::u16string& error) {
    auto has = [&](const char16_t* directive) {
        return std::find(batch.directives.begin(), batch.directives.end(), directive) !=
               batch.directives.end();
    };
    if (!has(u"#jww"))
        return Fail(error, u"no #jww: the host would hand over no fonts and no free text sizes");
    if (!has(u"#cd"))
        return Fail(error, u"no #cd: the host would write JWC_TEMP.TXT into its own folder");
    if (!has(u"#h0")) return Fail(error, u"no #h0: kzhost cannot select entities");
    if (!ended) return Fail(error, u"no #e ending the directives");
    if (batch.program.empty()) return Fail(error, u"no program line");
    return true;
}

std::u16string Count(size_t count, const char16_t* what) {
    return IntToText(static_cast<int32_t>(count)) + u" " + what + (count == 1 ? u"" : u"s");
}

} // namespace

bool ReadBatchFile(std::string_view bytes, BatchFile& batch, std::u16string& error) {
    batch = BatchFile{};
    error.clear();
    bool ended = false;
    const std::vector<std::string_view> lines = ByteLines(bytes);
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        const size_t start = ended ? std::string_view::npos : DirectiveStart(line);
        if (start != std::string_view::npos) {
            const std::string_view rest = line.substr(start);
            const size_t end = rest.find_first_of(" \t");
            const std::string_view directive = rest.substr(0, end);
            const std::string_view after =
                end == std::string_view::npos ? std::string_view{} : rest.substr(end);
            if (!ApplyDirective(directive, after, batch, error)) return false;
            ended = directive == "#e";
        } else if (index == 0 && IsRemark(line)) {
            batch.memo = Text(TrimBlanks(TrimBlanks(line).substr(3)));
        } else if (!IsRemark(line) && !IsEchoOff(line) && !TrimBlanks(line).empty()) {
            if (!ReadProgramLine(line, batch, error)) return false;
        }
    }
    return CheckComplete(batch, ended, error);
}

bool PointGroups(const BatchFile& batch, const std::vector<PlanePoint>& points,
                 std::vector<std::vector<PlanePoint>>& groups, std::u16string& error) {
    groups.clear();
    const size_t asked = batch.points.size();
    const bool fits = batch.repeat ? asked > 0 && !points.empty() && points.size() % asked == 0
                                   : points.size() == asked;
    if (!fits) {
        error = u"the batch file asks for " + Count(asked, u"point") +
                (batch.repeat ? u", repeated (#hr)," : u"") + u" and " +
                Count(points.size(), u"point") + u" " + (points.size() == 1 ? u"was" : u"were") +
                u" given";
        return false;
    }
    for (size_t first = 0; first < points.size(); first += std::max<size_t>(asked, 1))
        groups.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(first),
                            points.begin() + static_cast<std::ptrdiff_t>(first + asked));
    if (groups.empty()) groups.emplace_back(); // a batch file that asks for no point runs once
    return true;
}

std::vector<std::u16string> HostExchangeLines(const HostState& state, const BatchFile& batch,
                                              const std::vector<PlanePoint>& points) {
    std::vector<std::u16string> lines = {u"hq"};
    // A drawing never saved has no file to name: the host then writes no such line at all.
    if (batch.drawingFile && !state.drawingFile.empty()) lines.push_back(DrawingFileLine(state));
    lines.push_back(u"hk " + RealToText(state.axisAngle));
    std::u16string scales = u"hs";
    for (double scale : state.scales) scales += u" " + RealToText(scale);
    lines.push_back(scales);
    if (batch.sheetSize)
        lines.push_back(u"hzs " + RealToText(state.sheetWidth) + u" " +
                        RealToText(state.sheetHeight));
    for (const auto& line : TextTypeLines(state, kHostColourWidth)) lines.push_back(line);
    for (size_t index = 0; index < points.size() && index < batch.points.size(); ++index)
        lines.push_back(u"hp" + IntToText(batch.points[index].number) + u" " +
                        RealToText(points[index].x) + u" " + RealToText(points[index].y));
    for (const auto& line : AttributesInForceLines(state)) {
        // The host hands over the current attributes only: no text base ("cc") nor point
        // colour ("pn"), and the width only where asked for; the font in angle brackets.
        if (line.starts_with(u"cc") || line.starts_with(u"pn")) continue;
        if (line.starts_with(u"lw") && !batch.lineWidths) continue;
        if (line.starts_with(u"cn\"$")) {
            lines.push_back(u"cn\"$<" + state.font + u">");
            continue;
        }
        lines.push_back(line);
    }
    lines.push_back(u"#");
    return lines;
}

PickResult RunBatch(const WorkFolder& work, const std::u16string& toolDir, const BatchFile& batch,
                    const std::vector<PlanePoint>& points, const ToolCommand& tool) {
    const std::string exchange =
        platform::EncodeTextLines(HostExchangeLines(work.LoadState(), batch, points), false);
    const PlanePoint picked = points.empty() ? PlanePoint{} : points.front();
    return ExchangeWithTool(work, toolDir, exchange, picked, tool,
                            {batch.lineWidths, batch.attributeBits});
}

} // namespace kzhost
