// The host's drawing as a file of exchange lines: the text types, then one block per carried-out
// answer; and the work folder's other files, the host's state and what the last run did.
#include "tools/kzhost/KzHost.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

namespace kzhost {

namespace {

// A comment line (the writer's "h#" command) that the exchange reader ignores and that starts a
// run. It must stay one field: a line of exactly four fields would be read as a line entity.
const std::u16string kRunSeparator = u"h#kzhost-run";

} // namespace

// Adds up what each run's reader counted, so a drawing without runs gives 0.
int32_t HostDrawing::EntityCount() const {
    int32_t count = 0;
    for (const auto& run : runs) count += run->EntN;
    return count;
}

// Writes the text types only into an empty drawing, since they serve every run after them. The
// attributes in force go before the answer because ReadDrawing reads each run by itself, with
// nothing carried over from the run before.
void AppendRun(std::vector<std::u16string>& drawingLines, const HostState& state,
               const std::vector<std::u16string>& answer) {
    if (drawingLines.empty()) drawingLines = TextTypeLines(state, 1);
    drawingLines.push_back(kRunSeparator);
    for (const auto& line : AttributesInForceLines(state)) drawingLines.push_back(line);
    for (const auto& line : answer) drawingLines.push_back(line);
}

HostDrawing ReadDrawing(const std::vector<std::u16string>& drawingLines) {
    HostDrawing drawing;
    std::vector<std::u16string> header;
    size_t i = 0;
    // Everything before the first separator is the shared header. Without a separator the drawing
    // has no runs.
    for (; i < drawingLines.size() && drawingLines[i] != kRunSeparator; ++i)
        header.push_back(drawingLines[i]);
    while (i < drawingLines.size()) {
        // Each run gets its own copy of the header and its own reader. Here i stands on a
        // separator, which ++i steps over, so every separator gives exactly one run, even with no
        // lines after it, and the runs keep the order of the file.
        std::vector<std::u16string> block = header;
        for (++i; i < drawingLines.size() && drawingLines[i] != kRunSeparator; ++i)
            block.push_back(drawingLines[i]);
        auto jg = std::make_unique<TJGdata>();
        jg->OpenTempBytes(platform::EncodeTextLines(block, true));
        drawing.runs.push_back(std::move(jg));
    }
    return drawing;
}

WorkFolder::WorkFolder(std::u16string folder) : dir(std::move(folder)) {
    // An empty folder stays empty, so names remain relative to the current directory; adding the
    // slash would point them at the root.
    if (!dir.empty() && dir.back() != u'/') dir += u'/';
}

std::u16string WorkFolder::Path(const std::u16string& name) const {
    return dir + name;
}

HostState WorkFolder::LoadState() const {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    // A file that cannot be read gives the default state, with no sign of it to the caller.
    if (!platform::ReadTextLines(Path(u"host.txt"), lines, encoding)) return HostState{};
    return HostStateFromLines(lines);
}

bool WorkFolder::SaveState(const HostState& state) const {
    return platform::WriteTextLines(Path(u"host.txt"), HostHeaderLines(state), true);
}

std::vector<std::u16string> WorkFolder::LoadDrawingLines(const HostState& state) const {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    // A missing or empty drawing starts with the text types of the given state, so AppendRun finds
    // its header in place. Once saved, that header stays, even if the state changes later.
    if (!platform::ReadTextLines(Path(u"drawing.txt"), lines, encoding) || lines.empty())
        return TextTypeLines(state, 1);
    return lines;
}

bool WorkFolder::SaveDrawingLines(const std::vector<std::u16string>& lines) const {
    return platform::WriteTextLines(Path(u"drawing.txt"), lines, true);
}

LastRun WorkFolder::LoadLastRun() const {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    LastRun last;
    // Missing or short files give a default LastRun, never one filled in halfway.
    if (!platform::ReadTextLines(Path(u"lastrun.txt"), lines, encoding) || lines.size() < 6)
        return last;
    last.outcome = lines[0];
    last.message = lines[1];
    last.hasPoint = TextToInt(lines[2]) != 0;
    last.paperX = TextToReal(lines[3]);
    last.paperY = TextToReal(lines[4]);
    last.run = TextToInt(lines[5]);
    return last;
}

bool WorkFolder::SaveLastRun(const LastRun& last) const {
    // One value per line, with no names: the order is the format and must match the indexes in
    // LoadLastRun.
    const std::vector<std::u16string> lines = {last.outcome,
                                               last.message,
                                               BoolToText(last.hasPoint),
                                               RealToText(last.paperX),
                                               RealToText(last.paperY),
                                               IntToText(last.run)};
    return platform::WriteTextLines(Path(u"lastrun.txt"), lines, true);
}

} // namespace kzhost
