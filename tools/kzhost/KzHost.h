// kzhost: a stand-in for the host CAD program on Linux. It keeps a drawing as a file of exchange
// lines, starts a chain as the sibling tool would, lets kz38 extend it and draws it as SVG.
#pragma once

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kzhost {

// ---- The host's own state: what it hands over in the header of every exchange file ----------

struct HostState {
    double axisAngle = 0.0;
    std::array<double, 16> scales{};
    double sheetWidth = 420.0;
    double sheetHeight = 297.0;
    std::array<TJwwMojisyu, 11> textTypes{}; // 1 to 10; entry 0 unused
    std::array<std::u16string, 16> groupNames;
    std::array<std::u16string, 256> layerNames; // group * 16 + layer
    int32_t lgrp = 0;
    int32_t lay = 1;
    int32_t col = 2;
    int32_t ltp = 1;
    int32_t wid = 0;
    int32_t mjs = 3;
    double freeW = 2.5, freeH = 2.5, freeD = 0.0; // text type 0
    int32_t freeC = 1;
    std::u16string font = u"ＭＳ ゴシック";

    HostState();
    double CurrentScale() const { return scales[static_cast<size_t>(lgrp)]; }
};

// The header lines of an exchange file, everything before the picked point: axis angle, scales,
// sheet, text types, layer groups and layers with their names, then the current attributes.
std::vector<std::u16string> HostHeaderLines(const HostState& state);
// The exchange file the tool gets: the header and picked point 1 in current drawing units.
std::vector<std::u16string> ExchangeFileLines(const HostState& state, double x, double y);
// Reads header lines back through the exchange reader; values the lines lack keep defaults.
HostState HostStateFromLines(const std::vector<std::u16string>& lines);

// ---- The drawing: host.txt, drawing.txt and lastrun.txt in a work folder ----------------------

// One carried-out answer per run. Each run is read with fresh attribute state, starting from
// the host's attributes in force, as a host reads every answer on its own.
struct HostDrawing {
    std::vector<std::unique_ptr<TJGdata>> runs;
    int32_t EntityCount() const;
};

// The lines that set the host's attributes in force before an answer is carried out.
std::vector<std::u16string> AttributesInForceLines(const HostState& state);
// Appends one run to the drawing's lines: a run separator, the attributes in force, the answer.
void AppendRun(std::vector<std::u16string>& drawingLines, const HostState& state,
               const std::vector<std::u16string>& answer);
// Reads a drawing from its lines: the text-type header, then one TJGdata per run.
HostDrawing ReadDrawing(const std::vector<std::u16string>& drawingLines);

// What the last command did, for the picture's title and highlight.
struct LastRun {
    std::u16string outcome;            // "extended above", "refused: inside the chain", …
    std::u16string message;            // the tool's message, when it showed one
    bool hasPoint = false;             // a point was picked
    double paperX = 0.0, paperY = 0.0; // the picked point in paper millimetres
    int32_t run = -1;                  // index of the run it added to the drawing, -1 for none
};

class WorkFolder {
  public:
    explicit WorkFolder(std::u16string folder);
    std::u16string Path(const std::u16string& name) const;

    // host.txt; missing gives the default host.
    HostState LoadState() const;
    bool SaveState(const HostState& state) const;
    // drawing.txt; missing gives a drawing with the text types of `state` and no run.
    std::vector<std::u16string> LoadDrawingLines(const HostState& state) const;
    bool SaveDrawingLines(const std::vector<std::u16string>& lines) const;
    LastRun LoadLastRun() const;
    bool SaveLastRun(const LastRun& last) const;

  private:
    std::u16string dir; // with a trailing separator
};

// ---- The sibling tool: the first dimension of a chain and the settings file ---------------------

// The settings file's 31 lines with the dialog's defaults and the chain fields zero.
std::vector<std::u16string> DefaultSettingsLines();

// Draws the first dimension between m1 and m2 with its dimension line through onLine, with the
// options of lines 0 to 21 of `settings`, into `answer` (exchange lines), and completes
// `settings` lines 22 to 30 with the chain: p1 the lower end, p2 the upper, p3 onLine.
void StartChain(const HostState& state, const PlanePoint& m1, const PlanePoint& m2,
                const PlanePoint& onLine, std::vector<std::u16string>& settings,
                std::vector<std::u16string>& answer);

// The sibling tool's run in a work folder: reads the options from `settingsFile` (else from the
// tool folder's kz37.dat, else the defaults), writes kz37.dat there, adds the dimension to the
// drawing and records the outcome. False when kz37.dat cannot be written.
bool StartChainIn(const WorkFolder& work, const std::u16string& toolDir, const PlanePoint& m1,
                  const PlanePoint& m2, const PlanePoint& onLine,
                  const std::u16string& settingsFile, LastRun& last);

// ---- Picking a point: the exchange with the tool ------------------------------------------------

struct ToolCommand {
    std::vector<std::string> argv; // the tool and its arguments; the folder is the working dir
    int timeoutSeconds = 30;
};

struct PickResult {
    LastRun last;
    bool answered = false; // the tool ended within the time allowed
    int exitCode = -1;
};

// Writes the exchange file for the picked point into toolDir (UTF-8 with BOM or code page 932),
// runs the tool there, waits for it, reads its answer and carries it out into the drawing.
PickResult PickPoint(const WorkFolder& work, const std::u16string& toolDir, double x, double y,
                     bool utf8, const ToolCommand& tool);

// ---- The picture --------------------------------------------------------------------------------

struct RenderOptions {
    std::u16string title; // the step's name; the outcome of the last run follows it
};

// The drawing as SVG (UTF-8): y up, fitted with a margin, the last run highlighted, the picked
// point marked, a title with the run's outcome.
std::string RenderSvg(const HostState& state, const HostDrawing& drawing, const LastRun& last,
                      const RenderOptions& options);

// Runs a program with arguments in `folder`, its output to `logPath`; waits at most `timeout`
// seconds and kills it after that. The exit code, or -1 when it could not start or was killed.
int RunProgram(const std::vector<std::string>& argv, const std::string& folder,
               const std::string& logPath, int timeoutSeconds, bool& finished);

std::string Utf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

} // namespace kzhost
