// The kzhost command: start a chain, pick a point for kz38, change the host's settings, and draw
// the work folder's drawing as SVG and PNG.
#include "tools/kzhost/KzHost.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kzhost::FromUtf8;
using kzhost::Utf8;

constexpr int kExitUsage = 2;
constexpr int kExitFailed = 1;

const char* const kUsage =
    "usage: kzhost COMMAND --work DIR [options]\n"
    "\n"
    "A stand-in for the host CAD program. DIR holds the host's state (host.txt), the drawing\n"
    "(drawing.txt, exchange lines) and what the last command did (lastrun.txt); the tool's\n"
    "folder (--tool-dir, default DIR) holds JWC_TEMP.TXT and kz37.dat.\n"
    "\n"
    "commands:\n"
    "  start  --p1 X,Y --p2 X,Y --p3 X,Y [--settings FILE]\n"
    "         draw the first dimension of a chain between p1 and p2 with its dimension line\n"
    "         through p3, as the sibling tool does, and write kz37.dat with that chain; the\n"
    "         options come from FILE, else from an existing kz37.dat, else the dialog's defaults\n"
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
    "  --layer N  --colour N  --line-type N  --text-type N\n";

int Usage(const std::string& message) {
    std::fprintf(stderr, "kzhost: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

bool ParsePoint(const std::string& text, PlanePoint& point) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    const std::u16string x = FromUtf8(text.substr(0, comma));
    const std::u16string y = FromUtf8(text.substr(comma + 1));
    point = {TextToReal(x), TextToReal(y)};
    // TextToReal gives 0 for anything that is no number; only a written zero may give 0.
    auto zeroText = [](const std::u16string& t) {
        return t.find_first_not_of(u" +-0.") == std::u16string::npos && !t.empty();
    };
    return (point.x != 0 || zeroText(x)) && (point.y != 0 || zeroText(y));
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("no command");
    const std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::printf("%s", kUsage);
        return 0;
    }
    if (command != "start" && command != "pick" && command != "set" && command != "render")
        return Usage("unknown command " + command);

    std::string work, toolDir, settingsFile, svgPath, pngPath, title, kz38, wineExe;
    PlanePoint p1, p2, p3, point;
    bool hasP1 = false, hasP2 = false, hasP3 = false, hasPoint = false;
    bool utf8 = false, cancel = false;
    int timeout = -1;
    std::vector<std::string> toolArgs;
    std::vector<std::pair<std::string, std::string>> settings;

    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--utf8") {
            utf8 = true;
        } else if (arg == "--cancel") {
            cancel = true;
        } else if (!value(v)) {
            return Usage("unknown option or missing value: " + arg);
        } else if (arg == "--work") {
            work = v;
        } else if (arg == "--tool-dir") {
            toolDir = v;
        } else if (arg == "--settings") {
            settingsFile = v;
        } else if (arg == "--svg") {
            svgPath = v;
        } else if (arg == "--png") {
            pngPath = v;
        } else if (arg == "--title") {
            title = v;
        } else if (arg == "--kz38") {
            kz38 = v;
        } else if (arg == "--wine") {
            wineExe = v;
        } else if (arg == "--tool-arg") {
            toolArgs.push_back(v);
        } else if (arg == "--timeout") {
            timeout = TextToInt(FromUtf8(v));
            if (timeout <= 0) return Usage("--timeout needs a number of seconds");
        } else if (arg == "--p1" || arg == "--p2" || arg == "--p3" || arg == "--point") {
            PlanePoint& target = arg == "--p1"   ? p1
                                 : arg == "--p2" ? p2
                                 : arg == "--p3" ? p3
                                                 : point;
            if (!ParsePoint(v, target)) return Usage("malformed point for " + arg + ": " + v);
            (arg == "--p1"   ? hasP1
             : arg == "--p2" ? hasP2
             : arg == "--p3" ? hasP3
                             : hasPoint) = true;
        } else if (arg == "--lgrp" || arg == "--scale" || arg == "--angle" || arg == "--layer" ||
                   arg == "--colour" || arg == "--line-type" || arg == "--text-type") {
            settings.emplace_back(arg, v);
        } else {
            return Usage("unknown option " + arg);
        }
    }
    if (work.empty()) return Usage("--work DIR is needed");
    // The tool runs in its own folder, so every folder handed on must not depend on ours.
    work = Absolute(work);
    if (!toolDir.empty()) toolDir = Absolute(toolDir);
    const kzhost::WorkFolder folder(FromUtf8(work));
    if (toolDir.empty()) toolDir = work;

    // Host settings first: a group chosen with --lgrp is the one --scale sets.
    kzhost::HostState state = folder.LoadState();
    auto applySetting = [&](const std::string& name, const std::string& text) {
        const std::u16string t = FromUtf8(text);
        if (name == "--lgrp") {
            const int32_t g = TextToInt(t);
            if (g < 0 || g > 15) return false;
            state.lgrp = g;
        } else if (name == "--scale") {
            if (TextToReal(t) <= 0) return false;
            state.scales[static_cast<size_t>(state.lgrp)] = TextToReal(t);
        } else if (name == "--angle") {
            state.axisAngle = TextToReal(t);
        } else if (name == "--layer") {
            const int32_t l = TextToInt(t);
            if (l < 0 || l > 15) return false;
            state.lay = l;
        } else if (name == "--colour") {
            state.col = TextToInt(t);
        } else if (name == "--line-type") {
            state.ltp = TextToInt(t);
        } else if (name == "--text-type") {
            const int32_t m = TextToInt(t);
            if (m < 0 || m > 10) return false;
            state.mjs = m;
        }
        return true;
    };
    for (const auto& [name, text] : settings)
        if (!applySetting(name, text)) return Usage("bad value for " + name + ": " + text);
    if (!folder.SaveState(state)) {
        std::fprintf(stderr, "kzhost: cannot write %s\n", Utf8(folder.Path(u"host.txt")).c_str());
        return kExitFailed;
    }

    if (command == "set") return 0;

    if (command == "start") {
        if (!hasP1 || !hasP2 || !hasP3) return Usage("start needs --p1, --p2 and --p3");
        if (!settingsFile.empty()) {
            std::vector<std::u16string> lines;
            platform::TextEncoding encoding = platform::TextEncoding::Ansi;
            if (!platform::ReadTextLines(FromUtf8(settingsFile), lines, encoding) ||
                lines.size() < 22)
                return Usage("cannot read the options (lines 1 to 22) of " + settingsFile);
        }
        kzhost::LastRun last;
        if (!kzhost::StartChainIn(folder, FromUtf8(toolDir), p1, p2, p3, FromUtf8(settingsFile),
                                  last)) {
            std::fprintf(stderr, "kzhost: cannot write kz37.dat in %s\n", toolDir.c_str());
            return kExitFailed;
        }
        std::printf("%s\n", Utf8(last.outcome).c_str());
        return 0;
    }

    if (command == "pick") {
        if (!hasPoint) return Usage("pick needs --point X,Y");
        kzhost::ToolCommand tool;
        if (!wineExe.empty()) {
            // The exe runs from the tool's folder, where it looks for its files.
            const std::u16string inFolder = FromUtf8(toolDir) + u"/kz38.exe";
            std::string bytes;
            if (!platform::ReadFileBytes(FromUtf8(wineExe), bytes) ||
                (FromUtf8(wineExe) != inFolder && !platform::WriteFileReplacing(inFolder, bytes)))
                return Usage("cannot copy " + wineExe + " into " + toolDir);
            tool.argv = {"wine", "kz38.exe"};
            tool.timeoutSeconds = timeout > 0 ? timeout : 300;
        } else {
            if (kz38.empty()) {
                // Beside kzhost (every program of a build lies in one folder), else on the PATH.
                const std::string built = DirOf(argv[0]) + "/kz38";
                kz38 = Executable(built) ? Absolute(built) : "kz38";
            } else if (kz38.find('/') != std::string::npos) {
                kz38 = Absolute(kz38);
            }
            tool.argv = {kz38, "--dir", toolDir, cancel ? "--cancel" : "--ok"};
            tool.timeoutSeconds = timeout > 0 ? timeout : 30;
        }
        for (const auto& a : toolArgs) tool.argv.push_back(a);
        const kzhost::PickResult result =
            kzhost::PickPoint(folder, FromUtf8(toolDir), point.x, point.y, utf8, tool);
        std::printf("%s", Utf8(result.last.outcome).c_str());
        if (!result.last.message.empty()) std::printf(" (%s)", Utf8(result.last.message).c_str());
        std::printf("\n");
        return 0;
    }

    // render
    if (svgPath.empty()) return Usage("render needs --svg FILE");
    const kzhost::HostDrawing drawing = kzhost::ReadDrawing(folder.LoadDrawingLines(state));
    const std::string svg =
        kzhost::RenderSvg(state, drawing, folder.LoadLastRun(), {FromUtf8(title)});
    if (!platform::WriteFileReplacing(FromUtf8(svgPath), svg)) {
        std::fprintf(stderr, "kzhost: cannot write %s\n", svgPath.c_str());
        return kExitFailed;
    }
    if (!pngPath.empty()) {
        bool finished = false;
        const int rc = kzhost::RunProgram({"rsvg-convert", "-o", pngPath, svgPath}, ".",
                                          Utf8(folder.Path(u"render.log")), 60, finished);
        if (rc != 0) {
            std::fprintf(stderr, "kzhost: no PNG (rsvg-convert %s)\n",
                         rc == 127 ? "is not installed" : "failed");
            return kExitFailed;
        }
    }
    return 0;
}
