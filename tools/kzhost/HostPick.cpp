// The exchange with a tool as the host does it, for a picked point and for a batch file's run:
// the exchange file into the tool's folder, the tool started and waited for, and its answer
// carried out into the drawing line by line.
#include "tools/kzhost/KzHost.h"

#include "app/Messages.h"
#include "app/SettingsFile.h"
#include "app/Unit1.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kzhost {

namespace {

// Status texts of the tool that are no message to the user.
const char16_t* const kStatusTexts[] = {kWorkingStatus, kWritingStatus};

struct StoredChain {
    bool present = false;
    double scale = 1.0;
    PlanePoint p1, p2, p3;
};

// A line of kz37.dat read as the tools read it: the settings table names its kind, and with it
// the check (a scale at or below 1e-10 reads as 1).
double StoredReal(const std::vector<std::u16string>& lines, int32_t line) {
    return SettingsReal(SettingsKindOf(line), lines[static_cast<size_t>(line)]);
}

StoredChain ReadStoredChain(const std::u16string& path) {
    StoredChain chain;
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding = platform::TextEncoding::Ansi;
    if (!platform::ReadTextLines(path, lines, encoding) || lines.size() < SettingsLine::Count)
        return chain;
    chain.present = true;
    chain.scale = StoredReal(lines, SettingsLine::Scale);
    chain.p1 = {StoredReal(lines, SettingsLine::P1x), StoredReal(lines, SettingsLine::P1y)};
    chain.p2 = {StoredReal(lines, SettingsLine::P2x), StoredReal(lines, SettingsLine::P2y)};
    chain.p3 = {StoredReal(lines, SettingsLine::P3x), StoredReal(lines, SettingsLine::P3y)};
    return chain;
}

// A copy of kz37.dat as the drawing's last drawn run left it, in the work folder.
const char16_t* const kDrawingChainFile = u"chain.dat";

// The chain before a run. The tools keep a chain per drawing once the host names the drawing's
// file, and kz37.dat then shows the chain of whichever drawing was drawn in last: a named
// drawing's own chain is the one its last drawn run left. An unnamed drawing, or one with no run
// yet, takes kz37.dat as it finds it, the one chain of the tool folder.
StoredChain ChainBefore(const WorkFolder& work, const HostState& state,
                        const std::u16string& datFile) {
    if (!state.drawingFile.empty()) {
        const StoredChain recorded = ReadStoredChain(work.Path(kDrawingChainFile));
        if (recorded.present) return recorded;
    }
    return ReadStoredChain(datFile);
}

void RecordDrawingChain(const WorkFolder& work, const std::u16string& datFile) {
    std::string settings;
    if (platform::ReadFileBytes(datFile, settings))
        platform::WriteFileReplacing(work.Path(kDrawingChainFile), settings);
}

// Points of chains stored at different scales compare on paper, to rounding.
bool SamePaperPoint(const PlanePoint& stored, double storedScale, const PlanePoint& paper) {
    const double tolerance = 1e-9 * (1 + std::fabs(paper.x) + std::fabs(paper.y));
    return std::fabs(stored.x / storedScale - paper.x) <= tolerance &&
           std::fabs(stored.y / storedScale - paper.y) <= tolerance;
}

bool SameStoredPoint(const PlanePoint& a, const StoredChain& inA, const PlanePoint& b,
                     const StoredChain& inB) {
    return SamePaperPoint(a, inA.scale, {b.x / inB.scale, b.y / inB.scale});
}

// What a run that drew did to the chain: a new chain (the sibling tool, which replaces the
// chain's line), an end moved to the picked point with the other end and the line kept (kz38),
// or something else.
std::u16string DrawnOutcome(const StoredChain& before, const StoredChain& after,
                            const PlanePoint& pickedPaper) {
    if (!after.present) return u"drawn";
    if (!before.present || !SameStoredPoint(before.p3, before, after.p3, after))
        return u"chain started";
    const bool lowerKept = SameStoredPoint(before.p1, before, after.p1, after);
    const bool upperKept = SameStoredPoint(before.p2, before, after.p2, after);
    if (upperKept && !lowerKept && SamePaperPoint(after.p1, after.scale, pickedPaper))
        return u"extended below";
    if (lowerKept && !upperKept && SamePaperPoint(after.p2, after.scale, pickedPaper))
        return u"extended above";
    if (!lowerKept && !upperKept) return u"chain started";
    return u"drawn";
}

// The answer's lines that the host takes: without #zw it reads no widths, without #zz no
// attribute bits.
std::vector<std::u16string> LinesReadBack(std::vector<std::u16string> lines,
                                          const ReadBack& readBack) {
    std::erase_if(lines, [&](const std::u16string& line) {
        const bool width = line.starts_with(u"lw");
        const bool bit = line.size() == 2 && line[0] == u'z' && line[1] >= u'1' && line[1] <= u'5';
        return (width && !readBack.widths) || (bit && !readBack.attributeBits);
    });
    return lines;
}

// The one message the tool showed, if any, from what it wrote on its output.
std::u16string ToolMessage(const std::string& log) {
    std::vector<std::u16string> lines;
    platform::SplitLines(FromUtf8(log), lines);
    std::u16string message;
    for (const auto& line : lines) {
        bool status = StripBlanks(line).empty();
        for (const auto& text : kStatusTexts) status = status || line == text;
        if (!status) message = line;
    }
    return message;
}

std::u16string RefusalOutcome(const std::u16string& message) {
    if (message.find(kInsideMessage) != std::u16string::npos) return u"refused: inside the chain";
    if (message.find(kZeroLengthMessage) != std::u16string::npos) return u"refused: zero length";
    // The refusal names the other drawing: what comes before its name is the same every time.
    const std::u16string_view otherDrawing(kOtherDrawingMessage);
    if (message.starts_with(otherDrawing.substr(0, otherDrawing.find(kDrawingField))))
        return u"refused: the chain drawn last is another drawing's";
    if (message.empty()) return u"cancelled";
    return u"refused: " + message;
}

} // namespace

int RunProgram(const std::vector<std::string>& argv, const std::string& folder,
               const std::string& logPath, int timeoutSeconds, bool& finished) {
    finished = false;
    if (argv.empty()) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // A group of its own, so that a timeout ends whatever it started too (a batch program
        // that starts another, Wine's processes).
        setpgid(0, 0);
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            close(log);
        }
        const int none = open("/dev/null", O_RDONLY);
        if (none >= 0) dup2(none, STDIN_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(127);
        std::vector<char*> args;
        for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    // Set here as well, so the group exists whichever of the two runs first.
    setpgid(pid, pid);
    // Poll in small steps, so a tool that hangs (a dialog nobody answers) cannot hold the host.
    const long stepMs = 10;
    const long limitMs = static_cast<long>(timeoutSeconds) * 1000;
    for (long waited = 0;; waited += stepMs) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            finished = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (done < 0 && errno != EINTR) return -1;
        if (waited >= limitMs) break;
        timespec pause{0, stepMs * 1000000L};
        nanosleep(&pause, nullptr);
    }
    kill(-pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return -1;
}

PickResult ExchangeWithTool(const WorkFolder& work, const std::u16string& toolDir,
                            const std::string& exchange, const PlanePoint& picked,
                            const ToolCommand& tool, const ReadBack& readBack) {
    PickResult result;
    const HostState state = work.LoadState();
    const double scale = state.CurrentScale();
    result.last.hasPoint = true;
    result.last.paperX = picked.x / scale;
    result.last.paperY = picked.y / scale;

    std::u16string folder = toolDir;
    if (!folder.empty() && folder.back() != u'/') folder += u'/';
    const std::u16string exchangePath = folder + kTempFileName;
    const std::u16string datFile = folder + kDatFileName;
    const StoredChain before = ChainBefore(work, state, datFile);
    if (!platform::WriteFileReplacing(exchangePath, exchange)) {
        result.last.outcome = u"no exchange file: the tool's folder cannot be written";
        work.SaveLastRun(result.last);
        return result;
    }

    const std::string logPath = Utf8(work.Path(u"tool.log"));
    result.exitCode =
        RunProgram(tool.argv, Utf8(folder), logPath, tool.timeoutSeconds, result.answered);
    result.timedOut = !result.answered;
    std::string log;
    platform::ReadFileBytes(FromUtf8(logPath), log);
    result.last.message = ToolMessage(log);

    std::string answer;
    if (!result.answered) {
        result.last.outcome =
            u"no answer: the tool did not end in " + IntToText(tool.timeoutSeconds) + u" s";
    } else if (!platform::ReadFileBytes(exchangePath, answer)) {
        result.last.outcome = u"no answer: the exchange file is gone";
    } else if (answer == exchange) {
        result.last.outcome = RefusalOutcome(result.last.message);
    } else {
        platform::TextEncoding encoding = platform::TextEncoding::Ansi;
        std::vector<std::u16string> lines;
        platform::SplitLines(platform::DecodeText(answer, encoding), lines);
        if (!lines.empty() && lines[0] == u"hq") {
            result.last.outcome = u"nothing to draw (hq)";
        } else {
            std::vector<std::u16string> drawing = work.LoadDrawingLines(state);
            AppendRun(drawing, state, LinesReadBack(std::move(lines), readBack));
            work.SaveDrawingLines(drawing);
            result.last.run = static_cast<int32_t>(ReadDrawing(drawing).runs.size()) - 1;
            result.last.outcome = DrawnOutcome(before, ReadStoredChain(datFile),
                                               {result.last.paperX, result.last.paperY});
            RecordDrawingChain(work, datFile);
        }
    }
    work.SaveLastRun(result.last);
    return result;
}

PickResult PickPoint(const WorkFolder& work, const std::u16string& toolDir, double x, double y,
                     bool utf8, const ToolCommand& tool) {
    const std::string exchange =
        platform::EncodeTextLines(ExchangeFileLines(work.LoadState(), x, y), utf8);
    return ExchangeWithTool(work, toolDir, exchange, {x, y}, tool, ReadBack{});
}

} // namespace kzhost
