// kzhost: a stand-in for the host CAD program on Linux. It keeps a drawing as a file of exchange
// lines, runs kz37 and kz38 through their batch files as the host does and draws it as SVG.
#pragma once

#include "exchange/JwwGaibu.h"
#include "util/MyFunc.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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
    // The open drawing's file, its full path as the host names it; empty while the drawing has
    // never been saved. The tools tell one drawing's chain from another's by it.
    std::u16string drawingFile;

    HostState();
    double CurrentScale() const { return scales[static_cast<size_t>(lgrp)]; }
};

// The text types as the header lines "hcw", "hch", "hcd" and "hcc", each colour right-aligned
// in `colourWidth` characters (the host pads them to 6; 1 is no padding).
std::vector<std::u16string> TextTypeLines(const HostState& state, size_t colourWidth);
// The drawing's file as the host names it in an exchange file: "file=" and the whole path, blanks
// included, which the tools read as the rest of the line.
std::u16string DrawingFileLine(const HostState& state);
// The header lines of an exchange file, everything before the picked point: the drawing's file
// ("file=", where it has been saved), axis angle, scales, sheet, text types, layer groups and
// layers with their names, then the current attributes.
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

// ---- Picking a point: the exchange with the tool ------------------------------------------------

struct ToolCommand {
    std::vector<std::string> argv; // the tool and its arguments; the folder is the working dir
    int timeoutSeconds = 30;
};

struct PickResult {
    LastRun last;
    bool answered = false; // the tool ended within the time allowed
    bool timedOut = false; // the tool ran, and was killed when its time was up
    int exitCode = -1;
};

// What the host reads back of an answer. Line widths and attribute bits are honoured only where
// the batch file asked for them (#zw, #zz); the host leaves out such lines otherwise.
struct ReadBack {
    bool widths = true;
    bool attributeBits = true;
};

// One exchange with the tool: writes `exchange` (the whole file's bytes) as JWC_TEMP.TXT into
// toolDir, runs the tool there, waits for it, and carries out its answer into the drawing. A file
// left as it was written, or still beginning with "hq", draws nothing. `picked` is point 1 in
// drawing units of the current layer group: the picture marks it, and the outcome says which
// end of the chain it extended.
PickResult ExchangeWithTool(const WorkFolder& work, const std::u16string& toolDir,
                            const std::string& exchange, const PlanePoint& picked,
                            const ToolCommand& tool, const ReadBack& readBack);

// Writes the exchange file for the picked point into toolDir (UTF-8 with BOM or code page 932),
// runs the tool there, waits for it, reads its answer and carries it out into the drawing.
PickResult PickPoint(const WorkFolder& work, const std::u16string& toolDir, double x, double y,
                     bool utf8, const ToolCommand& tool);

// ---- The host's batch files ---------------------------------------------------------------------

// A point the batch file asks for: its number (#1 … #99) and the prompt the host shows.
struct PointPrompt {
    int32_t number = 0;
    std::u16string prompt;
};

// A batch file as the host reads it: the memo, the directives up to #e, and the one program
// line that cmd.exe runs after them.
struct BatchFile {
    std::u16string memo;
    std::vector<std::u16string> directives; // as written, "#jww", "#1", …, "#e"
    std::vector<PointPrompt> points;        // in the order the host asks for them
    bool lineWidths = false;                // #zw
    bool attributeBits = false;             // #zz
    bool sheetSize = false;                 // #zs
    bool drawingFile = false;               // #hf
    bool repeat = false;                    // #hr
    std::string program;                    // the program line's program, "kz38.exe"
    // Its arguments as written: none, or the quick switch ("/q"), with which the tool draws with
    // the options of its last run and shows no dialog, unless one of them fails its check.
    std::vector<std::string> arguments;
};

// Reads a batch file's bytes (code page 932) as the host does: the first line is the memo,
// "REM #" and "rem #" lines are directives up to #e, and a directive whose "#" lies past the
// 10th byte of its line is not seen. False, with the reason in `error`, where kzhost cannot run
// it as the host would: #bz, #hp and #0 (refused: both tools must share one frame in drawing
// units), a directive kzhost cannot honour, no #jww, #cd, #h0 or #e, a point asked for twice,
// or no single program line that the host would wait for, with no argument but the quick switch
// (/q, -q in either case).
bool ReadBatchFile(std::string_view bytes, BatchFile& batch, std::u16string& error);

// Splits the picked points into one group per run: as many points as the batch file asks for,
// or, with #hr, as many groups of them as given. False, with the reason, for any other count.
bool PointGroups(const BatchFile& batch, const std::vector<PlanePoint>& points,
                 std::vector<std::vector<PlanePoint>>& groups, std::u16string& error);

// The exchange file the host writes for the batch file: "hq", the drawing's file as "file=" and
// its path (#hf, and only once the drawing has been saved), the axis angle, the scales, the
// sheet (#zs), the text types with their colours padded as the host pads them, one "hp" line per
// point in drawing units, the current group, layer, colour and line type, the width (#zw), the
// text type and the font in angle brackets, and a closing "#".
std::vector<std::u16string> HostExchangeLines(const HostState& state, const BatchFile& batch,
                                              const std::vector<PlanePoint>& points);

// One run of the batch file's program with `points` (one group of PointGroups): the exchange
// file in code page 932, the program as `tool`, the answer read back as the directives say.
PickResult RunBatch(const WorkFolder& work, const std::u16string& toolDir, const BatchFile& batch,
                    const std::vector<PlanePoint>& points, const ToolCommand& tool);

// ---- The picture --------------------------------------------------------------------------------

struct RenderOptions {
    std::u16string title; // the step's name; the outcome of the last run follows it
};

// The drawing as SVG (UTF-8): y up, fitted with a margin, the last run highlighted, the picked
// point marked, a title with the run's outcome.
std::string RenderSvg(const HostState& state, const HostDrawing& drawing, const LastRun& last,
                      const RenderOptions& options);

// Runs a program with arguments in `folder`, its output to `logPath`, in a process group of its
// own; waits at most `timeout` seconds and then kills the whole group. The exit code, or -1 when
// it could not start or was killed.
int RunProgram(const std::vector<std::string>& argv, const std::string& folder,
               const std::string& logPath, int timeoutSeconds, bool& finished);

std::string Utf8(const std::u16string& text);
std::u16string FromUtf8(const std::string& text);

} // namespace kzhost
