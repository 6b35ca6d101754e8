// Unit JwwGaibu: the exchange with the host CAD program. TJGdata holds what the host's file
// JWC_TEMP.TXT hands over, reads it, and collects the command lines that answer it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace jwwgaibu {
struct CircleShape;
}

// ---- Records ----------------------------------------------------------------------------------

// One point picked by the user in the host.
struct TJwwIndPoint {
    bool flg = false; // the host sent this point
    double x = 0.0;
    double y = 0.0;
    int32_t sta = 0; // mark of its line: 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch"
};

// The entity kinds as the yn of TJwwEntNo numbers them, each named after the array that holds
// them (EntLine … EntSldG). yn itself stays a plain number: files, tests and the host stand-in
// hold it as one.
enum class EntKind : int32_t {
    Line = 1,
    Circ = 2,
    Arc = 3,
    Text = 4,
    Pnt = 5,
    Mark = 6,
    Dim = 7,
    Blk = 8,
    Sld2 = 9,
    Sld3 = 10,
    Sld4 = 11,
    SldC = 12,
    SldE = 13,
    SldO = 14,
    SldG = 15,
};

// One entry of the list of all entities in file order.
struct TJwwEntNo {
    int32_t yn = 0; // entity kind, 1 to 15 (EntKind)
    int32_t no = 0; // index into the array of that kind
};

// The attributes every entity carries.
struct TJwwEntAttr {
    int32_t IPNo = 0; // picked point tied to the entity by an "hhp" line; 0 when none
    int32_t LGrp = 0;
    int32_t Lay = 0;
    int32_t Col = 0; // host colour number; for texts the colour of the text type
    int32_t Ltp = 0;
    int32_t Wid = 0;
    int32_t Attr = 0; // bits 0 to 4 from "z1" to "z5"
};

struct TJwwEntLine {
    TJwwEntAttr att;
    int32_t CrvNo = 0; // polyline the segment belongs to, 0 when none
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntCircle {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
};

struct TJwwEntArc {
    TJwwEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0, sa = 0.0, ea = 0.0, he = 0.0, ka = 0.0;
};

struct TJwwEntText {
    TJwwEntAttr att;
    int32_t no = 0; // text kind from the line's code ("ch" 0 … "c2" 9)
    int32_t cc = 0; // value of the last "cc" line
    int32_t cn = 0; // text type number
    double mw = 0.0, mh = 0.0, md = 0.0;
    double x1 = 0.0, y1 = 0.0; // start point
    double x2 = 0.0, y2 = 0.0; // direction as a vector
    std::u16string fo;         // font name
    std::u16string st;         // the text
};

struct TJwwEntPnt {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
};

struct TJwwEntMark {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0, bai = 0.0, ang = 0.0;
    int32_t cod = 0;
};

struct TJwwEntDim {
    TJwwEntAttr att;
    TJwwEntLine lin;
    TJwwEntText txt;
};

struct TJwwEntBlk {
    TJwwEntAttr att;
    double px = 0.0, py = 0.0;
    std::u16string nam;
};

struct TJwwEntSld2 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TJwwEntSld3 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct TJwwEntSld4 {
    TJwwEntAttr att;
    int32_t Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

struct TJwwEntSldC {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0;
    int32_t fl = 0;
};

struct TJwwEntSldD {
    TJwwEntAttr att;
    int32_t Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0, he = 0.0, ka = 0.0, sa = 0.0, da = 0.0, ri = 0.0;
};

struct TJwwPLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// One text type: sizes in paper millimetres and a colour number.
struct TJwwMojisyu {
    double mw = 0.0, mh = 0.0, md = 0.0;
    int32_t col = 0;
};

// Count-and-capacity growth shared by every growable array of the exchange data: the count is
// raised first, and at counts 1, 1001, 2001, … the array's length becomes count + 999, so a
// large file costs one reallocation per thousand entries. Returns the new entry.
template <class T> T& AppendCounted(std::vector<T>& array, int32_t& count) {
    ++count;
    if (count % 1000 == 1) array.resize(static_cast<size_t>(count) + 999);
    array[static_cast<size_t>(count) - 1] = T{};
    return array[static_cast<size_t>(count) - 1];
}

// The value text of a dimension given without one: the length of its line rounded half up to
// a multiple of 1e-10 (shared by S_Dim and A_Dim).
std::u16string DimLengthText(double lx1, double ly1, double lx2, double ly2);

// ---- The exchange data ------------------------------------------------------------------------

class TJGdata {
    // Tests look at the working state through this (defined only in the tests).
    friend struct TJGdataTestAccess;

  private:
    // Working attribute state: the attributes in force while reading; after S_Init the
    // attributes last sent, so that the writer leaves out lines that would repeat them.
    bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
         w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
    int32_t w_IPNo = 0;
    int32_t w_LGrp = 0;
    int32_t w_Lay = 0;
    int32_t w_Col = 1;
    int32_t w_Ltp = 1;
    int32_t w_Wid = 0;
    int32_t w_Mjs = 1;
    double w_MjsW = 2.0;
    double w_MjsH = 2.0;
    double w_MjsD = 0.0;
    int32_t w_MjsC = 1;
    int32_t w_Mbs = 0;
    std::u16string w_Font;
    int32_t w_Attr = 0;
    int32_t w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int32_t w_PtCol = 1;
    int32_t w_SlCol = 0;

  public:
    bool MojiCode = false; // the host's file was UTF-8 with its mark; the answer is too
    double Jikukaku = 0.0; // axis angle of the drawing, degrees
    std::u16string ZumenFile;
    std::array<double, 16> LGrpScale{}; // paper mm times the scale of a group = drawing units
    bool LGrpScaleGiven = false; // the file held the scales ("hs"), as the host's always does
    double ZumenXsize = 0.0;
    double ZumenYsize = 0.0;
    std::array<TJwwMojisyu, 11> Mojisyu{}; // text types 1 to 10; entry 0 is never used
    std::array<int32_t, 357> RGB{};        // values of the "hrgb" line, 1 to 356; entry 0 unused
    bool Zusun = false;
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;
    int32_t CurLGrp = 0;
    int32_t CurLay = 0;
    int32_t CurCol = 0;
    int32_t CurLtp = 0;
    int32_t CurWid = 0;
    int32_t CurMjs = 0;
    double CurMjsW = 0.0, CurMjsH = 0.0, CurMjsD = 0.0;
    int32_t CurMjsC = 0;
    std::u16string CurFont;
    std::vector<TJwwIndPoint> IPoints; // entry n, 1 to 99, is picked point n
    int32_t IPointN = 0;
    bool WidF = false; // the host sent line widths; the writer sends them only then
    std::vector<int32_t> LGrpStat;
    std::vector<std::u16string> LGrpName;
    std::vector<int32_t> LayStat; // index group * 16 + layer
    std::vector<std::u16string> LayName;

    // Entities read (or appended by the A_ operations), each kind a count-and-capacity pair;
    // EntNo lists all of them in file order.
    int32_t EntN = 0;
    std::vector<TJwwEntNo> EntNo;
    int32_t EntLineN = 0;
    std::vector<TJwwEntLine> EntLine;
    TJwwEntLine EntSunLine; // the dimension line read last, waiting for its text
    int32_t EntCircN = 0;
    std::vector<TJwwEntCircle> EntCirc;
    int32_t EntArcN = 0;
    std::vector<TJwwEntArc> EntArc;
    int32_t EntTextN = 0;
    std::vector<TJwwEntText> EntText;
    int32_t EntPntN = 0;
    std::vector<TJwwEntPnt> EntPnt;
    int32_t EntMarkN = 0;
    std::vector<TJwwEntMark> EntMark;
    int32_t EntDimN = 0;
    std::vector<TJwwEntDim> EntDim;
    int32_t EntBlkN = 0;
    std::vector<TJwwEntBlk> EntBlk;
    int32_t EntSld2N = 0;
    std::vector<TJwwEntSld2> EntSld2;
    int32_t EntSld3N = 0;
    std::vector<TJwwEntSld3> EntSld3;
    int32_t EntSld4N = 0;
    std::vector<TJwwEntSld4> EntSld4;
    int32_t EntSldCN = 0;
    std::vector<TJwwEntSldC> EntSldC;
    int32_t EntSldEN = 0;
    std::vector<TJwwEntSldC> EntSldE;
    int32_t EntSldON = 0;
    std::vector<TJwwEntSldD> EntSldO;
    int32_t EntSldGN = 0;
    std::vector<TJwwEntSldD> EntSldG;

    // Output buffer: the command lines waiting for SaveTempFile, in sending order.
    int32_t t_MemN = 0;
    std::vector<std::u16string> t_Mem;
    // Set when an entity or attribute command was given a real that is not finite (an infinity
    // or NaN from an overflowed computation). A command line has no text for such a number, so a
    // buffer marked this way is no answer: the caller sends nothing rather than a wrong drawing.
    // Cleared with the buffer (DataInit, StopJwwGaibu).
    bool t_MemNonFinite = false;
    // Polyline segments collected by S_PLineSet; its length always equals t_PLineN.
    int32_t t_PLineN = 0;
    std::vector<TJwwPLine> t_PLine;

    int32_t aCol = 0;  // display colour of the last colour given to the A_ setters
    int32_t aSCol = 0; // display colour of the last solid colour given to them

    // ---- Data model (Create / Destroy are the constructor and the destructor) ----
    TJGdata();
    virtual ~TJGdata();
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    void DataInit();
    void DataFree();
    void StopJwwGaibu();
    void SetEntNo(int32_t a_yn, int32_t a_no);
    void SetEntAttr(TJwwEntAttr& at) const noexcept;
    static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) noexcept;
    int32_t GetColorItems(int32_t col) const noexcept;
    int32_t GetLtypeItems(int32_t ltp) const noexcept;
    static int32_t GetColorDisp(int32_t col) noexcept;

    // ---- Reading the host's file ----
    bool OpenTempFile(const std::u16string& fn);
    // The same from bytes already in memory (the whole file as it lies on disk).
    bool OpenTempBytes(std::string_view bytes);

    // ---- Output buffer, attribute commands and saving ----
    void S_Init();
    void SendMem(const std::u16string& s);
    void S_Comment(const std::u16string& s);
    void S_Area();
    void S_LGrp(int32_t lgrp);
    void S_Lay(int32_t lay);
    void S_Col(int32_t col, int32_t mode);
    void S_Ltp(int32_t ltp, int32_t mode);
    void S_Wid(int32_t wid);
    void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void S_Mbs(int32_t mbs);
    void S_Font(const std::u16string& fnt);
    void S_PCol(int32_t col, int32_t mode);
    void S_SCol(int32_t col);
    void S_SColRGB(int32_t r, int32_t g, int32_t b);
    void S_Attr(int32_t att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5);
    bool SaveTempFile(const std::u16string& fn);
    // The exact bytes SaveTempFile writes for the buffer as it is now.
    std::string BuildTempBytes() const;

    // ---- Entity commands ----
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLine();
    void S_PLineReset();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int32_t cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int32_t no, double x1, double y1, double x2, double y2, const std::u16string& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                  int32_t cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // ---- Re-emission of read entities (a1 … a8: imposed attributes or their keep values) ----
    void S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3,
                   int32_t a4, int32_t a5);
    void S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5);
    void S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                  int32_t a7);
    void S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5);
    void S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4);
    void S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                  int32_t a7, int32_t a8);
    void S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8);

    // ---- Entity lists: attribute setters ----
    // Colour and line type first: they alone take list positions (mode 1).
    void A_Col(int32_t col, int32_t mode);
    void A_Ltp(int32_t ltp, int32_t mode);
    void A_LGrp(int32_t lgrp);
    void A_Lay(int32_t lay);
    void A_Wid(int32_t wid);
    void A_Attr(int32_t att);
    // Texts.
    void A_Font(const std::u16string& fnt);
    void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
    void A_Mbs(int32_t mbs);
    // Solids and points.
    void A_SColRGB(int32_t r, int32_t g, int32_t b);
    void A_SCol(int32_t col);
    void A_PCol(int32_t col, int32_t mode);

    // ---- Entity lists: appenders, each also with the new entity's attributes given ----
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_Ten(double ax, double ay);
    void A_Ten(const TJwwEntAttr& at, double ax, double ay);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int32_t acod);
    void A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, int32_t acod);
    void A_Mark(double ax, double ay, double abai, double aang, int32_t acod);
    void A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                int32_t acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_Circle(double ax, double ay, double ar);
    void A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada, double ari);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
               double ah, double aka);
    void A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                const std::u16string& am);
    void A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2, double ay2,
                const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);
    void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
               double ty1, double tx2, double ty2, const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2, double ax3,
                  double ay3, double ax4, double ay4);

  private:
    // One line of the host's file, split into fields and applied by the line table.
    void ParseTempFile(std::u16string_view line);
    // The line readers the table applies, one for each kind of line (JwwGaibuReader.cpp).
    friend struct JwwLineReaders;
    // Every line of the decoded file, first to last, without copying a line.
    void ParseTempText(std::u16string_view text);

    // SendMem for a line built in place: moved into the buffer instead of copied.
    void SendLine(std::u16string&& s);
    // Marks the buffer (t_MemNonFinite) when any of the reals a command was given is not finite.
    void NoteReals(std::initializer_list<double> values) noexcept;
    // Appends one entity of kind K with the working attributes (JwwGaibuShared.h).
    template <EntKind K> auto& AddEntity();
    template <EntKind K> auto& AddCircularSolid(const jwwgaibu::CircleShape& shape);
    // A circular solid's line: its numbers, then its fill code where it has one; nothing when it
    // does not fit (JwwGaibuEntities.cpp).
    void SendCircularSolid(std::u16string_view code, bool fits,
                           std::initializer_list<double> numbers, const int32_t* cod);
    // Overwrites the attributes of the entity added last, when EntN rose past entCountBefore.
    void OverwriteAddedAttr(int32_t entCountBefore, const TJwwEntAttr& at);
    // Runs an appender, then gives what it added the attributes `at` (JwwGaibuLists.cpp).
    template <class Append> void AppendWithAttr(const TJwwEntAttr& at, Append append);
};

// ---- One walk over the entity kinds -----------------------------------------------------------

// The kinds are numbered 1 to this.
constexpr int32_t kEntKinds = static_cast<int32_t>(EntKind::SldG);

namespace jwwgaibu {

// Where TJGdata keeps the entities of one kind: their array and its count.
template <class Record> struct EntStore {
    using RecordType = Record;
    std::vector<Record> TJGdata::*array;
    int32_t TJGdata::*count;
};

template <class Record>
constexpr EntStore<Record> StoreOf(std::vector<Record> TJGdata::*array,
                                   int32_t TJGdata::*count) noexcept {
    return {array, count};
}

} // namespace jwwgaibu

// The store of each kind: the one place that ties a kind number to its array and so to its
// record. VisitEntKind reads through it, AddEntity appends through it, DataInit clears through it.
// clang-format off
template <EntKind K> constexpr auto EntStoreOf() noexcept {
    using enum EntKind;
    using jwwgaibu::StoreOf;
    using D = TJGdata;
    if constexpr (K == Line) return StoreOf(&D::EntLine, &D::EntLineN);
    else if constexpr (K == Circ) return StoreOf(&D::EntCirc, &D::EntCircN);
    else if constexpr (K == Arc) return StoreOf(&D::EntArc, &D::EntArcN);
    else if constexpr (K == Text) return StoreOf(&D::EntText, &D::EntTextN);
    else if constexpr (K == Pnt) return StoreOf(&D::EntPnt, &D::EntPntN);
    else if constexpr (K == Mark) return StoreOf(&D::EntMark, &D::EntMarkN);
    else if constexpr (K == Dim) return StoreOf(&D::EntDim, &D::EntDimN);
    else if constexpr (K == Blk) return StoreOf(&D::EntBlk, &D::EntBlkN);
    else if constexpr (K == Sld2) return StoreOf(&D::EntSld2, &D::EntSld2N);
    else if constexpr (K == Sld3) return StoreOf(&D::EntSld3, &D::EntSld3N);
    else if constexpr (K == Sld4) return StoreOf(&D::EntSld4, &D::EntSld4N);
    else if constexpr (K == SldC) return StoreOf(&D::EntSldC, &D::EntSldCN);
    else if constexpr (K == SldE) return StoreOf(&D::EntSldE, &D::EntSldEN);
    else if constexpr (K == SldO) return StoreOf(&D::EntSldO, &D::EntSldON);
    else {
        static_assert(K == SldG, "a kind without an array");
        return StoreOf(&D::EntSldG, &D::EntSldGN);
    }
}
// clang-format on

// The record of kind K as a visitor of Data gets it: const when Data is.
template <EntKind K, class Data>
using EntRecord =
    std::conditional_t<std::is_const_v<Data>, const typename decltype(EntStoreOf<K>())::RecordType,
                       typename decltype(EntStoreOf<K>())::RecordType>;

// The kind of a record handed to a visitor, as a type: EntTag<EntKind::SldC> and
// EntTag<EntKind::SldE> tell apart two kinds that share TJwwEntSldC.
template <EntKind K> using EntTag = std::integral_constant<EntKind, K>;
// Stands for the kind of an EntNo entry whose yn names none; only an entry set by hand has one.
struct NoEntKind {};

namespace jwwgaibu {

template <class Visitor, class Data, int32_t... k>
constexpr bool TakesEveryKind(std::integer_sequence<int32_t, k...>) noexcept {
    return (std::is_invocable_v<Visitor&, EntTag<static_cast<EntKind>(k + 1)>,
                                EntRecord<static_cast<EntKind>(k + 1), Data>&> &&
            ...) &&
           std::is_invocable_v<Visitor&, NoEntKind, const TJwwEntNo&>;
}

template <EntKind K, class Data, class Visitor>
decltype(auto) VisitEntAs(Data& d, int32_t no, Visitor& visit) {
    constexpr auto store = EntStoreOf<K>();
    return visit(EntTag<K>{}, (d.*store.array)[static_cast<size_t>(no)]);
}

// Hands a visitor of records the record alone.
template <class Visitor> struct RecordOnly {
    Visitor& visit;
    template <EntKind K, class Record> decltype(auto) operator()(EntTag<K>, Record& record) {
        return visit(record);
    }
    decltype(auto) operator()(NoEntKind, const TJwwEntNo& entry) { return visit(entry); }
};

template <class Action, int32_t... k>
void ForEachEntStoreOf(TJGdata& d, Action& action, std::integer_sequence<int32_t, k...>) {
    (action(d.*EntStoreOf<static_cast<EntKind>(k + 1)>().array,
            d.*EntStoreOf<static_cast<EntKind>(k + 1)>().count),
     ...);
}

} // namespace jwwgaibu

// A visitor of the entities of Data (TJGdata, const or not): it takes every kind with its record,
// and an entry of no kind.
template <class Visitor, class Data>
concept EntVisitor = std::is_same_v<std::remove_const_t<Data>, TJGdata> &&
    jwwgaibu::TakesEveryKind<std::remove_reference_t<Visitor>, Data>(
        std::make_integer_sequence<int32_t, kEntKinds>{});

// The one switch over the entity kinds: calls visit(EntTag<K>{}, record) with the record behind
// an EntNo entry, typed by its kind K (const when d is), or visit(NoEntKind{}, entry) when yn
// names no kind. A visitor has to take every kind (EntVisitor), so a kind it forgets does not
// compile; every call has to give the same result type. Like the arrays, the visit does not test
// `no`.
template <class Data, class Visitor>
requires EntVisitor<Visitor, Data>
decltype(auto) VisitEntKind(Data& d, const TJwwEntNo& entry, Visitor&& visit) {
    using enum EntKind;
    using jwwgaibu::VisitEntAs;
    const int32_t no = entry.no;
    switch (static_cast<EntKind>(entry.yn)) {
    case Line:
        return VisitEntAs<Line>(d, no, visit);
    case Circ:
        return VisitEntAs<Circ>(d, no, visit);
    case Arc:
        return VisitEntAs<Arc>(d, no, visit);
    case Text:
        return VisitEntAs<Text>(d, no, visit);
    case Pnt:
        return VisitEntAs<Pnt>(d, no, visit);
    case Mark:
        return VisitEntAs<Mark>(d, no, visit);
    case Dim:
        return VisitEntAs<Dim>(d, no, visit);
    case Blk:
        return VisitEntAs<Blk>(d, no, visit);
    case Sld2:
        return VisitEntAs<Sld2>(d, no, visit);
    case Sld3:
        return VisitEntAs<Sld3>(d, no, visit);
    case Sld4:
        return VisitEntAs<Sld4>(d, no, visit);
    case SldC:
        return VisitEntAs<SldC>(d, no, visit);
    case SldE:
        return VisitEntAs<SldE>(d, no, visit);
    case SldO:
        return VisitEntAs<SldO>(d, no, visit);
    case SldG:
        return VisitEntAs<SldG>(d, no, visit);
    }
    return visit(NoEntKind{}, entry);
}

// The same for a visitor that needs only the record: visit(record), or visit(entry) when yn
// names no kind. Kinds that share a record (12 and 13, 14 and 15) come to the same overload.
template <class Data, class Visitor>
decltype(auto) VisitEnt(Data& d, const TJwwEntNo& entry, Visitor&& visit) {
    return VisitEntKind(d, entry, jwwgaibu::RecordOnly<std::remove_reference_t<Visitor>>{visit});
}

// Applies action(array, count) to the store of every kind, in the order of the kinds.
template <class Action> void ForEachEntStore(TJGdata& d, Action&& action) {
    jwwgaibu::ForEachEntStoreOf(d, action, std::make_integer_sequence<int32_t, kEntKinds>{});
}

// Lambdas joined into one visitor, each taking the kinds it names; the most specific one wins,
// so a generic lambda can take the kinds that no other names.
template <class... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;
