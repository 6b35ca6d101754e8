// The data model of TJGdata: construction and its initial values, release, the entity index and
// the small lookups from list positions and colour numbers.
#include "exchange/JwwGaibu.h"

#include "util/MyFunc.h"

#include <cstdint>

namespace {

struct ColorDisp {
    int32_t col;
    int32_t red, green, blue;
};

// The display colours the host uses for its basic (1 to 9) and extended (101 to 116) colours.
constexpr ColorDisp kColorDisp[] = {
    {1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
    {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
    {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
    {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
    {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
    {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
    {116, 128, 128, 128},
};

// Empties a count-and-capacity pair, releasing its memory.
template <class T> void ClearCounted(std::vector<T>& array, int32_t& count) {
    count = 0;
    array.clear();
    array.shrink_to_fit();
}

} // namespace

TJGdata::TJGdata() {
    DataInit();
}

TJGdata::~TJGdata() {
    DataFree();
}

void TJGdata::DataInit() {
    MojiCode = false;
    Jikukaku = 0.0;
    ZumenFile.clear();
    LGrpScale.fill(1.0);
    LGrpScaleGiven = false;
    ZumenXsize = 1189.0;
    ZumenYsize = 841.0;
    for (TJwwMojisyu& m : Mojisyu) m = TJwwMojisyu{3.0, 3.0, 0.0, 2};
    Mojisyu[0] = TJwwMojisyu{}; // entry 0 is never used
    Zusun = false;
    AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
    CurLGrp = 0;
    CurLay = 0;
    CurCol = 1;
    CurLtp = 1;
    CurWid = 0;
    CurMjs = 1;
    CurMjsW = 2.0;
    CurMjsH = 2.0;
    CurMjsD = 0.0;
    CurMjsC = 1;
    CurFont.clear();

    LGrpStat.assign(16, 0);
    LGrpName.assign(16, std::u16string());
    LayStat.assign(256, 0);
    LayName.assign(256, std::u16string());
    IPoints.assign(100, TJwwIndPoint{});
    IPointN = 0;
    WidF = false;

    // The writer's attributes in force start as after S_Init: nothing sent yet.
    S_Init();
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    EntSunLine = TJwwEntLine{};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;

    ClearCounted(EntNo, EntN);
    ForEachEntStore(*this, [](auto& array, int32_t& count) { ClearCounted(array, count); });
    ClearCounted(t_Mem, t_MemN);
    t_MemNonFinite = false;
    ClearCounted(t_PLine, t_PLineN);
    aCol = 0;
    aSCol = 0;
}

// Releases the arrays only; the counts keep their values because nothing reads them afterwards.
void TJGdata::DataFree() {
    LGrpStat.clear();
    LGrpName.clear();
    LayStat.clear();
    LayName.clear();
    IPoints.clear();
    EntNo.clear();
    ForEachEntStore(*this, [](auto& array, int32_t&) { array.clear(); });
    t_Mem.clear();
    t_PLine.clear();
}

void TJGdata::StopJwwGaibu() {
    t_MemN = 0;
    t_Mem.clear();
    t_MemNonFinite = false;
}

void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
    TJwwEntNo& entry = AppendCounted(EntNo, EntN);
    entry.yn = a_yn;
    entry.no = a_no;
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const noexcept {
    at = TJwwEntAttr{w_IPNo, w_LGrp, w_Lay, w_Col, w_Ltp, w_Wid, w_Attr};
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) noexcept {
    // a2 may be a1 itself; copying through a value keeps that harmless.
    const TJwwEntAttr source = a2;
    a1 = source;
}

int32_t TJGdata::GetColorItems(int32_t col) const noexcept {
    if (col <= 0) return CurCol;
    if (col <= 9) return col;
    // Saturates instead of overflowing for list positions no list has.
    return col > INT32_MAX - 91 ? INT32_MAX : col + 91;
}

int32_t TJGdata::GetLtypeItems(int32_t ltp) const noexcept {
    if (ltp <= 0) return CurLtp;
    if (ltp <= 9) return ltp;
    if (ltp <= 18) return ltp + 1;
    return ltp > INT32_MAX - 12 ? INT32_MAX : ltp + 12;
}

int32_t TJGdata::GetColorDisp(int32_t col) noexcept {
    for (const ColorDisp& entry : kColorDisp) {
        if (entry.col == col) return RGBValue(entry.red, entry.green, entry.blue);
    }
    return 0;
}
