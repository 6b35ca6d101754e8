// Unit Unit1: the one dialog TForm1 of both tools — its design as data, its event handlers,
// the shared settings file (its lines in app/SettingsFile.h), RunGaibuProc, with which kz38 adds
// a dimension to the chain, and RunFirstDimProc, with which kz37 draws the chain's first one.
// The dialog's inputs are listed once, with their settings line, option name, OK check and what
// the run takes from them, in app/DialogInputs.h; every text a box shows is in app/Messages.h.
#pragma once

#include "app/DrawingChains.h"
#include "exchange/JwwGaibu.h"
#include "platform/FolderLock.h"
#include "platform/FormModel.h"
#include "util/MyFunc.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// How the dialog asks a dimension's value to be written.
struct DimTextOptions {
    int32_t Precision = 3;   // decimals, 0 to 8
    int32_t Rounding = 2;    // 0 truncate, 1 up, 2 half up
    int32_t ZeroDisplay = 0; // 0 drop trailing zeros, 1 keep them
    int32_t Unit = 0;        // 0 millimetre, 1 metre
    bool Grouping = false;   // thousands separators
    bool UnitText = false;   // append "mm" or "ｍ"
    bool FullWidth = false;  // full-width digits
    std::u16string Prefix;   // already emptied when blank
    std::u16string Suffix;
};

// The value text of a dimension of `length` drawing units; no side effects.
std::u16string MakeDimText(double length, const DimTextOptions& options);

// The text up to its first CR or LF. An edit's text becomes one line of kz37.dat and part of one
// line of the answer; the dialog's single-line fields hold no line break, and this keeps one that
// got into the model some other way from splitting those lines.
std::u16string FirstLine(const std::u16string& text);

// Everything the run reads from the dialog (ReadRunInputs in app/DialogInputs.h says from which
// control), lengths already in drawing units of the current scale; the value text's options are
// the base.
struct RunInputs : DimTextOptions {
    int32_t StartMarker;     // end marker at the dimension line's start: 0 a line arrow
    int32_t EndMarker;       // and at its end
    double Magnification;    // of a point marker, a plain factor
    double ArrowLength;      // of a line arrow's strokes, paper mm
    double ArrowAngle;       // between a stroke and the dimension line, degrees
    int32_t TextType;        // 0 the current text type, 1 to 10 the host's numbered ones
    bool DimEntity;          // one dimension entity instead of a line and a text
    double TextGap;          // the value text off the dimension line
    double PointGap;         // measured point to extension line
    double ExtOvershoot;     // extension line beyond the dimension line
    double ReverseOvershoot; // dimension line beyond reversed arrows
};

// What a run decided, as the files it leaves to write. SaveRunFiles puts them in place as one
// outcome: the answer with the settings, or the settings alone, or nothing at all.
struct RunOutcome {
    // The answer for the host, as the exchange file's bytes; none when nothing was drawn.
    std::optional<std::string> Answer{};
    // The 31 lines of kz37.dat; none when the file stays as it is.
    std::optional<std::vector<std::u16string>> Settings{};
    // The lines of the file of chains per drawing; none when it stays as it is (nothing drawn, or
    // drawn in a drawing never saved).
    std::optional<std::vector<std::u16string>> Chains{};
};

// Where the picked point lies against the previous chain, along the axis frame's y direction.
enum class ChainSide { Inside, Below, Above };

// Why OK draws nothing, known before anything is sent: no chain to extend (kz37.dat without a
// scale), fewer picked points than the tool needs, a point within the chain, a dimension of no
// length.
enum class DimRefusal { None, NoChain, MissingPoints, Inside, ZeroLength };

// Where the new dimension goes: a chain's first (kz37), or beyond the chain's lower or upper end.
enum class DimPlace { First, Below, Above };

// What OK draws, worked out from the dialog, the exchange data and the chain without sending
// anything. The run sends it; the line left of OK says beforehand what it will be.
struct NewDimension {
    DimRefusal Refusal = DimRefusal::None;
    DimPlace Place = DimPlace::First;
    double AxisAngle = 0.0;
    double Scale = 0.0; // the current layer group's
    RunInputs In{};
    // The measured ends, lower then upper along the axis frame's y direction; a point on the
    // dimension line; the dimension line's ends at their levels.
    PlanePoint LowerEnd, UpperEnd, OnLine, Da, Db;
    // Which ends get an extension line: the chain's end already has one unless the axis angle
    // has turned since it was drawn.
    bool LowerExtLine = true, UpperExtLine = true;
    // The chain as it is stored once this dimension is drawn: kz37.dat's three points.
    PlanePoint Chain1, Chain2, Chain3;
    // An input or point is not finite: the drawing would overflow.
    bool Overflowed = false;
};

// The value text the dimension is drawn with: prefix, digits, grouping, unit, full width, suffix.
std::u16string DimValueText(const NewDimension& dimension);

class TForm1;

// What sets the two tools on the one dialog apart. Both share the inputs, their checks and the
// settings file kz37.dat; kz37 draws the first dimension of a chain from three picked points and
// creates the file, kz38 extends the chain the file holds.
struct ToolKind {
    const char* Name;      // the program's name: "kz38" or "kz37"
    const char16_t* Title; // the dialog's caption, which is also the application's title
    // The memo's own lines; the notes on blocks that both tools share follow them.
    std::span<const char16_t* const> MemoLines;
    bool NeedsSettingsFile; // refuses at show while kz37.dat is missing
    // Picked points 1 to PointsNeeded must all have been handed over (the host wrote "hpN");
    // otherwise the tool refuses at show with MissingPointsMessage.
    int32_t PointsNeeded;
    const char16_t* MissingPointsMessage;
    RunOutcome (TForm1::*Run)();          // what FormClose runs after OK
    NewDimension (TForm1::*Plan)() const; // what that run would draw
};

extern const ToolKind kKz38Tool;
extern const ToolKind kKz37Tool;

// The files of the tool's folder: the host's exchange file, which the answer replaces, and the
// settings file both tools share.
inline constexpr const char16_t* kTempFileName = u"JWC_TEMP.TXT";
inline constexpr const char16_t* kDatFileName = u"kz37.dat";
// Lies in the tool's folder only while a run puts its files in place: a run killed then leaves it
// for the next run, which finishes or undoes what it finds.
inline constexpr const char16_t* kJournalFileName = u"kz37.commit";

// The lock file both tools take in their folder, beside kz37.dat, and how long a run waits for
// another that holds it: long enough for a run that has just pressed OK to write its files, short
// enough that one waiting behind an open dialog soon says why it does not open.
inline constexpr const char16_t* kToolLockFileName = u"kz37.lock";
inline constexpr std::chrono::milliseconds kToolLockWait{5000};

// The one argument the tools' exes take, in the spellings a batch file may use: "/q", "/Q", "-q"
// and "-Q". With it a tool presses OK on the options of its last run without showing the dialog.
inline bool IsQuickSwitch(std::u16string_view argument) noexcept {
    return argument.size() == 2 && (argument[0] == u'/' || argument[0] == u'-') &&
           (argument[1] == u'q' || argument[1] == u'Q');
}

class TForm1 {
  public:
    // The front end that shows this form; handlers talk to the screen only through it. The tool
    // decides the caption, the memo, what showing requires and what OK draws.
    explicit TForm1(platform::FormHost& host, const ToolKind& tool = kKz38Tool);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // ---- The form's own fields ----
    // The folder of the tool's executable with a trailing separator; FormShow sets it.
    std::u16string ExeDir;
    std::u16string DatFile;
    bool OKflag = false;
    int32_t Fmx = 0;
    int32_t Fmy = 0;
    int32_t plg = 0;
    double psc = 0.0;
    double pjk = 0.0;
    double p1x = 0.0, p1y = 0.0, p2x = 0.0, p2y = 0.0, p3x = 0.0, p3y = 0.0;
    std::unique_ptr<TJGdata> JG;

    const ToolKind& Tool;

    // The answer for the host was written, and with it the settings file.
    bool AnswerWritten = false;
    // OK is pressed on the loaded options without the dialog (the exes' /q): FormShow asks no
    // question then, and refuses where it would have asked.
    bool Quick = false;
    // How long FormShow waits for another run of the tools that holds this folder.
    std::chrono::milliseconds ToolLockWait = kToolLockWait;

    // ---- Design of the form ----
    std::u16string Caption;
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    int32_t Color = 0;
    platform::FontSpec Font;

    // ---- Controls ----
    platform::TPanel Panel1{u"Panel1"};
    platform::TPanel Panel2{u"Panel2"};
    platform::TComboBox ComboBox1{u"ComboBox1"};
    platform::TComboBox ComboBox2{u"ComboBox2"};
    platform::TComboBox ComboBox3{u"ComboBox3"};
    platform::TComboBox ComboBox4{u"ComboBox4"};
    platform::TComboBox ComboBox5{u"ComboBox5"};
    platform::TEdit Edit1{u"Edit1"};
    platform::TEdit Edit2{u"Edit2"};
    platform::TEdit Edit3{u"Edit3"};
    platform::TEdit Edit4{u"Edit4"};
    platform::TEdit Edit5{u"Edit5"};
    platform::TEdit Edit6{u"Edit6"};
    platform::TEdit Edit7{u"Edit7"};
    platform::TEdit Edit8{u"Edit8"};
    platform::TEdit Edit9{u"Edit9"};
    platform::TCheckBox CheckBox1{u"CheckBox1"};
    platform::TCheckBox CheckBox2{u"CheckBox2"};
    platform::TCheckBox CheckBox3{u"CheckBox3"};
    platform::TCheckBox CheckBox4{u"CheckBox4"};
    platform::TRadioGroup RadioGroup1{u"RadioGroup1"};
    platform::TRadioGroup RadioGroup2{u"RadioGroup2"};
    platform::TMemo Memo1{u"Memo1"};
    platform::TLabel LabelM{u"LabelM"};
    // Left of OK: what OK will draw now, or why it draws nothing.
    platform::TLabel LabelPreview{u"LabelPreview"};
    platform::TButton Button1{u"Button1"};
    platform::TButton Button2{u"Button2"};
    // The fixed texts beside the inputs, in the order the constructor creates them. A label's
    // FocusControl is the input it names (null for the "（線矢印）" caption); a label placed
    // after its input (a unit such as "図寸mm") has the same FocusControl as the one before it.
    std::vector<std::unique_ptr<platform::TLabel>> Labels;

    // Every control, parents before their children, in creation order.
    std::vector<platform::TControl*> Controls;

    // ---- Event handlers ----
    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormClose();
    // An input has changed: the line left of OK follows.
    void InputChange();

    // ---- Settings file and the run ----
    // Loads kz37.dat into the controls and fields; true when there was one.
    bool OpenDatFile();
    // The value's text type as a first run takes it: the current one, entry 0 of the list.
    void ChooseCurrentTextType();
    // The settings file alone (after a run that drew nothing); false, after telling the user,
    // when it could not be replaced.
    bool SaveDatFile(const std::vector<std::u16string>& lines);
    RunOutcome RunGaibuProc();
    RunOutcome RunFirstDimProc();
    // What the two runs draw: kz38's dimension beyond an end of the chain, kz37's first one.
    NewDimension ExtensionOfChain() const;
    NewDimension FirstDimension() const;
    // The line left of OK: where the dimension goes and its value text exactly as drawn, or the
    // message of what keeps OK from drawing it; empty before the form has its exchange data.
    std::u16string PreviewText() const;
    // Puts the run's files in place as one outcome; a file that could not be written is named to
    // the user. True when the answer was written.
    bool SaveRunFiles(const RunOutcome& outcome);

  private:
    platform::FormHost& Host;
    // Held from FormShow until FormClose has written both files.
    platform::FolderLock ToolFolderLock;

    // The chain's lines of kz37.dat (its layer group, scale, angle and points) as loaded, as the
    // file writes them. A run that draws nothing writes them back unchanged, so the next run reads
    // the chain in its true frame.
    std::vector<std::u16string> loadedChainLines;
    // kz37.dat as this run found it (under the folder lock, so as it still is until this run
    // replaces it).
    struct DatFileAsLoaded {
        bool existed = false;
        // What goes back when the answer fails after the settings took its place: none where
        // there was no file, or it could not be read.
        std::optional<std::string> bytes;
        std::u16string readError; // why a file that is there could not be read
        bool chainWhole = false;  // it describes a chain kz38 can extend
    } datFileAsLoaded;
    // Why the host's file, which is there, could not be read; empty when it was.
    std::u16string hostFileReadError;
    // The chain of each drawing, newest first, and the file as loaded, for putting back.
    std::vector<DrawingChain> drawingChains;
    struct {
        bool existed = false;
        std::optional<std::string> bytes;
    } chainsFileAsLoaded;

    platform::TLabel& AddLabel(platform::TControl& parent, const std::u16string& caption,
                               int32_t left, int32_t top, int32_t width,
                               platform::TControl* focusControl);
    void DesignForm();
    // LGrpScale of the current layer group: drawing units per paper millimetre.
    double CurrentScale() const noexcept;
    // What a run comes to. Drawn: the answer in JG's buffer, and the settings with the chain as
    // the run left it, in the current frame. OptionsOnly: nothing drawn, the settings with the
    // chain as loaded, in the frame it was loaded in.
    RunOutcome Drawn();
    RunOutcome OptionsOnly();
    // The tool's folder for this run alone, and cleared of what killed runs left there; false,
    // after telling the user, when another run holds it all the while we wait or its lock file
    // cannot be used.
    bool TakeToolFolder() noexcept;
    // Why the tool cannot work on the files it was shown; empty when it can.
    std::u16string RefusalAtShow(bool settingsFound) const;
    // Loads the chain of each drawing from its file; none where it cannot be read.
    void OpenChainsFile();
    // Puts the chain kz38 extends in this drawing into plg, psc, pjk and p1x to p3y: its own
    // recorded one, or kz37.dat's where none is. False, when the dialog has closed, where
    // kz37.dat's chain is another drawing's and the user does not take it over (or cannot be
    // asked).
    bool ChooseDrawingChain();
    // The host handed over every point the tool needs.
    bool PickedPointsHandedOver() const noexcept;
    // Picked point n as the host handed it over; (0, 0) when it did not.
    PlanePoint PickedPoint(size_t n) const noexcept;

    // ---- Steps of RunGaibuProc ----
    void PreviousChainInCurrentUnits(double scale, PlanePoint& a0, PlanePoint& b0,
                                     PlanePoint& c0) const;
    static void OrderChainEnds(double axisAngle, PlanePoint& a0, PlanePoint& b0) noexcept;
    static ChainSide SideOfChain(double axisAngle, const PlanePoint& a0, const PlanePoint& b0,
                                 const PlanePoint& picked) noexcept;
    // The dimension line through `onLine` between the measured ends; refused when it has no
    // length.
    static void MeasureBetween(NewDimension& dimension, const PlanePoint& onLine) noexcept;
    // Shows the box of the dimension's refusal; false when it has none.
    bool ShowRefusal(const NewDimension& dimension);
    // Sends the dimension to the host; false, after telling the user, when it overflowed.
    bool SendDimension(const NewDimension& dimension);
    void StoreChain(const NewDimension& dimension) noexcept;
    static PlanePoint DimLineEnd(double axisAngle, const PlanePoint& end,
                                 const PlanePoint& c0) noexcept;
    void SetStatus(const std::u16string& text);
    void SendCurrentAttributes();
    void SendExtLine(const PlanePoint& measured, const PlanePoint& c0, double axisAngle,
                     double pointGap, double extOvershoot);
    void SendDimValue(const NewDimension& dimension);
    void SendEndMarks(const PlanePoint& da, const PlanePoint& db, double scale,
                      const RunInputs& in);
    void SendMarkerAt(const PlanePoint& at, double angle, int32_t choice, bool reversed,
                      double scale, const RunInputs& in);
    // A length or point that is not finite (an input too large for the drawing) must not reach
    // the host as a plausible-looking wrong number.
    static bool InputsOverflowed(const RunInputs& in,
                                 std::initializer_list<PlanePoint> points) noexcept;
    // The end of a drawn run: the host's text type again; true when the answer can go to the
    // host. A number that overflowed on the way leaves no answer: the user is told, and the
    // result is false.
    bool FinishAnswer(bool overflowed);

    // ---- Steps of SaveRunFiles ----
    bool SaveDrawnRun(const RunOutcome& outcome);
    // Tells the user that `fileName` could not be written, with the system's reason.
    void ReportUnwritten(const char16_t* fileName, const std::u16string& reason);
};
