// The kzhost command: run a tool through its batch file or pick a point for kz38, change the
// host's settings, and draw the work folder's drawing as SVG and PNG.
#include "tools/kzhost/KzHost.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using kzhost::FromUtf8;
using kzhost::Utf8;

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;
// How long a tool may take: the console tool answers at once, a dialog under Wine waits for a
// person.
constexpr int kNativeTimeoutSeconds = 30;
constexpr int kWineTimeoutSeconds = 300;

const char* const kUsage =
    "usage: kzhost COMMAND --work DIR [options]\n"
    "\n"
    "A stand-in for the host CAD program. DIR holds the host's state (host.txt), the drawing\n"
    "(drawing.txt, exchange lines), what the last command did (lastrun.txt) and kz37.dat as\n"
    "the drawing's last run left it (chain.dat); the tool's folder (--tool-dir, default DIR)\n"
    "holds JWC_TEMP.TXT and kz37.dat.\n"
    "\n"
    "commands:\n"
    "  batch  --bat FILE --point X,Y [--point X,Y]... [--wine EXE] [--cancel] [--tool-arg ARG]...\n"
    "         [--timeout SECONDS]\n"
    "         run a tool as the host runs it: read FILE (code page 932) for its directives and\n"
    "         program line, write JWC_TEMP.TXT as the host does into FILE's folder (the tool's\n"
    "         folder; a FILE without a folder is looked for in --tool-dir) with the points in\n"
    "         the order of #1, #2, ... (with #hr, one run per group of them), run the program\n"
    "         natively (its name without .exe, beside kzhost or on the PATH, with --dir FOLDER\n"
    "         --ok or --cancel) or EXE under Wine in the folder (with the program line's /q),\n"
    "         and carry out each answer; kz37.bat with three points starts a chain, kz38.bat\n"
    "         with one point extends it; kz37q.bat and kz38q.bat do the same without a dialog\n"
    "         (/q, natively --ok), so --cancel is refused for them\n"
    "  pick   --point X,Y [--kz38 PATH | --wine EXE] [--cancel] [--tool-arg ARG]...\n"
    "         [--utf8] [--timeout SECONDS]\n"
    "         write JWC_TEMP.TXT (code page 932, or UTF-8 with --utf8) with the point, run\n"
    "         PATH --dir FOLDER --ok (or --cancel), or wine EXE copied into the folder, wait\n"
    "         for it, and carry out its answer into the drawing\n"
    "  set    change the host's settings only\n"
    "  render --svg FILE [--png FILE] [--title TEXT]\n"
    "         draw the drawing, the last run highlighted; the PNG needs rsvg-convert\n"
    "\n"
    "host settings, kept in host.txt (points are in drawing units of the current group):\n"
    "  --lgrp N (current layer group)  --scale S (its scale)  --angle DEG (axis angle)\n"
    "  --layer N  --colour N  --line-type N  --text-type N\n"
    "  --drawing PATH  the drawing's file, as the host knows it once the drawing is saved (a\n"
    "         relative PATH is taken from the current folder, a Windows path C:\\... is kept):\n"
    "         the line file=PATH goes to a batch file that asks for it (#hf) and to pick; a\n"
    "         drawing without one has never been saved, and the host writes no such line\n"
    "\n"
    "drawings: DIR is one open drawing. Work in two drawings with one tool folder T as the host\n"
    "does, one work folder each, each naming its file once, the batch files taken from T:\n"
    "  kzhost batch --work A --drawing /d/plan.jww --bat T/kz37.bat --point ... (3 points)\n"
    "  kzhost batch --work B --drawing /d/section.jww --bat T/kz37.bat --point ... (3 points)\n"
    "  kzhost batch --work A --bat T/kz38.bat --point X,Y      (A's chain, from A's ends)\n"
    "The tools tell each drawing's chain from the others' by the drawing's file.\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "kzhost: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

int Failed(const std::string& message) {
    std::fprintf(stderr, "kzhost: %s\n", message.c_str());
    return kExitFailed;
}

// Everything the command line says, options in the order given where order matters.
struct Options {
    std::string command;
    std::string work, toolDir, svgPath, pngPath, title, kz38, wineExe, batchFile;
    std::vector<PlanePoint> points; // --point, in the order given
    bool utf8 = false, cancel = false;
    int timeout = -1;
    std::vector<std::string> toolArgs;
    std::vector<std::pair<std::string, std::string>> settings; // host settings, in order
};

const std::pair<const char*, std::string Options::*> kTextOptions[] = {
    {"--work", &Options::work},    {"--tool-dir", &Options::toolDir}, {"--svg", &Options::svgPath},
    {"--png", &Options::pngPath},  {"--title", &Options::title},      {"--kz38", &Options::kz38},
    {"--wine", &Options::wineExe}, {"--bat", &Options::batchFile},
};

const char* const kHostSettingOptions[] = {"--lgrp",   "--scale",     "--angle",     "--layer",
                                           "--colour", "--line-type", "--text-type", "--drawing"};

const char* const kCommands[] = {"batch", "pick", "set", "render"};

bool ParsePoint(const std::string& text, PlanePoint& point) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::u16string xText = FromUtf8(text.substr(0, comma));
    const std::u16string yText = FromUtf8(text.substr(comma + 1));
    point = {TextToReal(xText), TextToReal(yText)};
    // TextToReal gives 0 for anything that is no number; only a written zero may give 0.
    auto zeroText = [](const std::u16string& number) {
        return number.find_first_not_of(u" +-0.") == std::u16string::npos && !number.empty();
    };
    return (point.x != 0 || zeroText(xText)) && (point.y != 0 || zeroText(yText));
}

// One option with its value; false, with the reason, for an option that is none of ours or a
// value that does not read.
bool ParseValueOption(const std::string& name, const std::string& value, Options& options,
                      std::string& error) {
    for (const auto& [option, field] : kTextOptions) {
        if (name != option) continue;
        options.*field = value;
        return true;
    }
    PlanePoint point;
    for (const char* option : kHostSettingOptions) {
        if (name != option) continue;
        options.settings.emplace_back(name, value);
        return true;
    }
    if (name == "--point" && ParsePoint(value, point)) {
        options.points.push_back(point);
    } else if (name == "--tool-arg") {
        options.toolArgs.push_back(value);
    } else if (name == "--timeout" && TextToInt(FromUtf8(value)) > 0) {
        options.timeout = TextToInt(FromUtf8(value));
    } else if (name == "--timeout") {
        error = "--timeout needs a number of seconds";
        return false;
    } else if (name == "--point") {
        error = "malformed point for " + name + ": " + value;
        return false;
    } else {
        error = "unknown option " + name;
        return false;
    }
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    options.command = argv[1];
    if (std::find(std::begin(kCommands), std::end(kCommands), options.command) ==
        std::end(kCommands)) {
        error = "unknown command " + options.command;
        return false;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--utf8") {
            options.utf8 = true;
        } else if (name == "--cancel") {
            options.cancel = true;
        } else if (i + 1 >= argc) {
            error = "unknown option or missing value: " + name;
            return false;
        } else if (!ParseValueOption(name, argv[++i], options, error)) {
            return false;
        }
    }
    if (options.work.empty()) {
        error = "--work DIR is needed";
        return false;
    }
    return true;
}

std::string DirOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    if (path.starts_with("/")) return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

bool Executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

// ---- Host settings ------------------------------------------------------------------------------

// A path as the host writes it, from the root: a Windows one (a drive letter, or \\server) or a
// Linux one.
bool FullPath(const std::string& path) {
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || path.starts_with("\\\\") || path.starts_with("/");
}

// The drawing's file as the host hands it over: the full path, a relative one taken from the
// current folder. Empty, with the reason, for a path the host's line cannot carry whole: it is
// one line of the exchange file, in code page 932.
std::u16string DrawingPath(const std::string& text, std::string& reason) {
    if (text.empty()) {
        reason = "a drawing's file needs a path";
        return {};
    }
    if (text.find_first_of("\r\n") != std::string::npos) {
        reason = "a line break would end the host's file= line";
        return {};
    }
    const std::u16string path = FromUtf8(FullPath(text) ? text : Absolute(text));
    if (platform::AnsiToUtf16(platform::Utf16ToAnsi(path)) != path) {
        reason = "code page 932, in which the host writes it, cannot hold every character";
        return {};
    }
    return path;
}

// Sets one host setting; false, with the reason where the value alone does not say it, for a
// value out of its range.
bool ApplyHostSetting(kzhost::HostState& state, const std::string& name, const std::string& text,
                      std::string& reason) {
    const std::u16string value = FromUtf8(text);
    const int32_t whole = TextToInt(value);
    const double real = TextToReal(value);
    auto inRange = [&](int32_t last) { return whole >= 0 && whole <= last; };
    if (name == "--lgrp") {
        if (!inRange(15)) return false;
        state.lgrp = whole;
    } else if (name == "--scale") {
        if (real <= 0) return false;
        state.scales[static_cast<size_t>(state.lgrp)] = real;
    } else if (name == "--angle") {
        state.axisAngle = real;
    } else if (name == "--layer") {
        if (!inRange(15)) return false;
        state.lay = whole;
    } else if (name == "--colour") {
        state.col = whole;
    } else if (name == "--line-type") {
        state.ltp = whole;
    } else if (name == "--text-type") {
        if (!inRange(10)) return false;
        state.mjs = whole;
    } else if (name == "--drawing") {
        const std::u16string path = DrawingPath(text, reason);
        if (path.empty()) return false;
        state.drawingFile = path;
    }
    return true;
}

// Host settings first, in the order given: a group chosen with --lgrp is the one --scale sets.
int UpdateHostSettings(const Options& options, const kzhost::WorkFolder& folder) {
    kzhost::HostState state = folder.LoadState();
    for (const auto& [name, text] : options.settings) {
        std::string reason;
        if (!ApplyHostSetting(state, name, text, reason))
            return Usage("bad value for " + name + ": " + text +
                         (reason.empty() ? "" : " (" + reason + ")"));
    }
    if (!folder.SaveState(state)) return Failed("cannot write " + Utf8(folder.Path(u"host.txt")));
    return 0;
}

// ---- Running tools ------------------------------------------------------------------------------

// The console program beside kzhost (every program of a build lies in one folder), else the one
// of that name on the PATH; empty when there is none.
std::string NativeProgram(const std::string& name, const std::string& kzhostPath) {
    const std::string built = DirOf(kzhostPath) + "/" + name;
    if (Executable(built)) return Absolute(built);
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        if (!folder.empty() && Executable(folder + "/" + name)) return folder + "/" + name;
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return {};
}

kzhost::ToolCommand NativeTool(const std::string& program, const Options& options) {
    kzhost::ToolCommand tool;
    tool.argv = {program, "--dir", options.toolDir, options.cancel ? "--cancel" : "--ok"};
    for (const auto& arg : options.toolArgs) tool.argv.push_back(arg);
    tool.timeoutSeconds = options.timeout > 0 ? options.timeout : kNativeTimeoutSeconds;
    return tool;
}

// The exe copied into the tool's folder under the name the host starts it by, and run there
// as the host runs it, with the arguments of its program line: it looks for its files beside
// itself.
bool WineTool(const Options& options, const std::string& exeName,
              const std::vector<std::string>& arguments, kzhost::ToolCommand& tool) {
    const std::u16string inFolder = FromUtf8(options.toolDir + "/" + exeName);
    std::string bytes;
    if (!platform::ReadFileBytes(FromUtf8(options.wineExe), bytes) ||
        (FromUtf8(options.wineExe) != inFolder && !platform::WriteFileReplacing(inFolder, bytes)))
        return false;
    tool.argv = {"wine", exeName};
    tool.argv.insert(tool.argv.end(), arguments.begin(), arguments.end());
    for (const auto& arg : options.toolArgs) tool.argv.push_back(arg);
    tool.timeoutSeconds = options.timeout > 0 ? options.timeout : kWineTimeoutSeconds;
    return true;
}

// A tool still running when its time was up has been killed, whatever it had written: that is a
// failure of the run, not an outcome of the tool.
int KilledAtTimeout(const std::string& program, const kzhost::ToolCommand& tool) {
    return Failed(program + " did not end within " + std::to_string(tool.timeoutSeconds) +
                  " s and was killed");
}

void PrintOutcome(const kzhost::LastRun& last) {
    std::printf("%s", Utf8(last.outcome).c_str());
    if (!last.message.empty()) std::printf(" (%s)", Utf8(last.message).c_str());
    std::printf("\n");
}

// The program line's name on Linux: the same name without ".exe" (in any case, as Windows
// finds it).
std::string LinuxName(const std::string& program) {
    std::string suffix = program.size() >= 4 ? program.substr(program.size() - 4) : "";
    for (char& character : suffix) character = static_cast<char>(std::tolower(character));
    return suffix == ".exe" ? program.substr(0, program.size() - 4) : program;
}

// ---- Commands -----------------------------------------------------------------------------------

int CommandPick(const Options& options, const kzhost::WorkFolder& folder,
                const std::string& kzhostPath) {
    if (options.points.size() != 1) return Usage("pick needs one --point X,Y");
    kzhost::ToolCommand tool;
    if (!options.wineExe.empty()) {
        if (!WineTool(options, "kz38.exe", {}, tool))
            return Usage("cannot copy " + options.wineExe + " into " + options.toolDir);
    } else {
        std::string kz38 = options.kz38;
        if (kz38.empty())
            kz38 = NativeProgram("kz38", kzhostPath);
        else if (kz38.find('/') != std::string::npos)
            kz38 = Absolute(kz38);
        if (kz38.empty()) return Failed("no kz38 beside kzhost or on the PATH");
        tool = NativeTool(kz38, options);
    }
    const PlanePoint point = options.points.front();
    const kzhost::PickResult result =
        kzhost::PickPoint(folder, FromUtf8(options.toolDir), point.x, point.y, options.utf8, tool);
    PrintOutcome(result.last);
    if (result.timedOut)
        return KilledAtTimeout(options.wineExe.empty() ? tool.argv[0] : "kz38.exe", tool);
    return 0;
}

int CommandBatch(Options options, const kzhost::WorkFolder& folder, const std::string& kzhostPath,
                 bool toolDirGiven) {
    if (options.batchFile.empty()) return Usage("batch needs --bat FILE");
    // The host writes JWC_TEMP.TXT into the batch file's folder (#cd), which is the tool's.
    if (options.batchFile.find('/') == std::string::npos) {
        options.batchFile = options.toolDir + "/" + options.batchFile;
    } else {
        const std::string batchFolder = DirOf(Absolute(options.batchFile));
        if (toolDirGiven && batchFolder != options.toolDir)
            return Usage("the tool's folder is the batch file's: --tool-dir " + options.toolDir +
                         " differs from " + batchFolder);
        options.toolDir = batchFolder;
    }
    std::string bytes;
    if (!platform::ReadFileBytes(FromUtf8(options.batchFile), bytes))
        return Failed("cannot read " + options.batchFile);
    kzhost::BatchFile batch;
    std::u16string error;
    if (!kzhost::ReadBatchFile(bytes, batch, error))
        return Failed(options.batchFile + ": " + Utf8(error));
    std::vector<std::vector<PlanePoint>> groups;
    if (!kzhost::PointGroups(batch, options.points, groups, error)) {
        std::fprintf(stderr, "kzhost: %s: %s\n", options.batchFile.c_str(), Utf8(error).c_str());
        return kExitUsage;
    }

    // The quick switch presses OK on the last run's options; natively that is the console's
    // --ok, which every run here presses anyway. There is no dialog whose Cancel it could press.
    if (!batch.arguments.empty() && options.cancel)
        return Usage("--cancel: " + options.batchFile + " runs " + batch.program + " " +
                     batch.arguments.front() + ", without a dialog to cancel");
    kzhost::ToolCommand tool;
    if (!options.wineExe.empty()) {
        if (!WineTool(options, batch.program, batch.arguments, tool))
            return Failed("cannot copy " + options.wineExe + " into " + options.toolDir);
    } else {
        const std::string name = LinuxName(batch.program);
        const std::string program = NativeProgram(name, kzhostPath);
        if (program.empty()) return Failed("no " + name + " beside kzhost or on the PATH");
        tool = NativeTool(program, options);
    }
    for (const auto& points : groups) {
        const kzhost::PickResult result =
            kzhost::RunBatch(folder, FromUtf8(options.toolDir), batch, points, tool);
        PrintOutcome(result.last);
        if (result.timedOut) return KilledAtTimeout(batch.program, tool);
    }
    return 0;
}

int CommandRender(const Options& options, const kzhost::WorkFolder& folder) {
    if (options.svgPath.empty()) return Usage("render needs --svg FILE");
    const kzhost::HostState state = folder.LoadState();
    const kzhost::HostDrawing drawing = kzhost::ReadDrawing(folder.LoadDrawingLines(state));
    const std::string svg =
        kzhost::RenderSvg(state, drawing, folder.LoadLastRun(), {FromUtf8(options.title)});
    if (!platform::WriteFileReplacing(FromUtf8(options.svgPath), svg))
        return Failed("cannot write " + options.svgPath);
    if (options.pngPath.empty()) return 0;
    bool finished = false;
    const int exitCode =
        kzhost::RunProgram({"rsvg-convert", "-o", options.pngPath, options.svgPath}, ".",
                           Utf8(folder.Path(u"render.log")), 60, finished);
    if (exitCode != 0)
        return Failed(std::string("no PNG (rsvg-convert ") +
                      (exitCode == 127 ? "is not installed" : "failed") + ")");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    if (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::printf("%s", kUsage);
        return 0;
    }
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) return Usage(error);

    // The tool runs in its own folder, so every folder handed on must not depend on ours.
    const bool toolDirGiven = !options.toolDir.empty();
    options.work = Absolute(options.work);
    options.toolDir = toolDirGiven ? Absolute(options.toolDir) : options.work;
    const kzhost::WorkFolder folder(FromUtf8(options.work));
    if (const int failed = UpdateHostSettings(options, folder); failed != 0) return failed;

    if (options.command == "pick") return CommandPick(options, folder, argv[0]);
    if (options.command == "batch") return CommandBatch(options, folder, argv[0], toolDirGiven);
    if (options.command == "render") return CommandRender(options, folder);
    return 0; // set
}
