// Unit JwwGaibu, the command writer's first half: the output buffer, the attribute commands that
// leave out lines repeating the attribute in force at the host, and writing the answer file.
#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibuShared.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <new>
#include <span>
#include <utility>
#include <vector>

namespace {

// "<ＭＳ ゴシック>": the host's default font, in force until a font line says otherwise.
const std::u16string kDefaultFont = u"<\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF>";

// Layer groups and layers go out as upper-case hexadecimal, negatives as 32-bit two's complement.
void AppendHex(std::u16string& line, int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = u"0123456789ABCDEF"[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    while (count > 0) line += digits[--count];
}

} // namespace

using namespace jwwgaibu;

void TJGdata::S_Init() {
    w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
    w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
    w_LGrp = 0;
    w_Lay = 0;
    w_Col = 1;
    w_Ltp = 1;
    w_Wid = 0;
    w_Mjs = 1;
    w_MjsW = 2.0;
    w_MjsH = 2.0;
    w_MjsD = 0.0;
    w_MjsC = 1;
    w_Mbs = 0;
    w_Font = kDefaultFont;
    w_PtCol = 1;
    w_SlCol = 0;
}

void TJGdata::SendMem(const std::u16string& s) {
    SendLine(std::u16string(s));
}

void TJGdata::SendLine(std::u16string&& s) {
    AppendCounted(t_Mem, t_MemN) = std::move(s);
}

void TJGdata::S_Comment(const std::u16string& s) {
    SendLine(u"h#" + s);
}

void TJGdata::S_Area() {
    NoteReals({AreaX1, AreaY1, AreaX2, AreaY2});
    std::u16string line = u"hn ";
    line += RealToText(AreaX1);
    line += u' ';
    line += RealToText(AreaY1);
    line += u' ';
    line += RealToText(AreaX2);
    line += u' ';
    line += RealToText(AreaY2);
    SendLine(std::move(line));
}

void TJGdata::S_LGrp(int32_t lgrp) {
    if (!w_FlgLGrp && lgrp == w_LGrp) return;
    std::u16string line = u"lg";
    AppendHex(line, lgrp);
    SendLine(std::move(line));
    w_LGrp = lgrp;
    w_FlgLGrp = false;
    // The host takes a layer number within the group in force, so the layer goes out again.
    w_FlgLay = true;
}

void TJGdata::S_Lay(int32_t lay) {
    if (!w_FlgLay && lay == w_Lay) return;
    std::u16string line = u"ly";
    AppendHex(line, lay);
    SendLine(std::move(line));
    w_Lay = lay;
    w_FlgLay = false;
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    if (!w_FlgCol && col == w_Col) return;
    SendLine(u"lc" + IntToText(col));
    w_Col = col;
    w_FlgCol = false;
    w_FlgSCol = false;
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
    if (mode == 1) ltp = GetLtypeItems(ltp);
    if (!w_FlgLtp && ltp == w_Ltp) return;
    SendLine(u"lt" + IntToText(ltp));
    w_Ltp = ltp;
    w_FlgLtp = false;
}

void TJGdata::S_Wid(int32_t wid) {
    // A host that sent no width does not take one back.
    if (!WidF) return;
    wid = LineWidthOrDefault(wid, CurWid);
    if (!w_FlgWid && wid == w_Wid) return;
    SendLine(u"lw" + IntToText(wid));
    w_Wid = wid;
    w_FlgWid = false;
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
    NoteReals({mw, mh, md});
    if (mode == 1) col = GetColorItems(col);
    FallBackToCurrentTextType(*this, mjs, mw, mh, md, col);
    // The free sizes are compared exactly: any change, however small, is a different size.
    const bool freeSizeChanged =
        mjs == 0 && (mw != w_MjsW || mh != w_MjsH || md != w_MjsD || col != w_MjsC);
    if (!w_FlgMjs && mjs == w_Mjs && !freeSizeChanged) return;
    if (mjs != 0) {
        SendLine(u"cn" + IntToText(mjs));
    } else {
        std::u16string line = u"cn0 ";
        line += RealToText(mw);
        line += u' ';
        line += RealToText(mh);
        line += u' ';
        line += RealToText(md);
        line += u' ';
        line += RealToText(col);
        SendLine(std::move(line));
        w_MjsW = mw;
        w_MjsH = mh;
        w_MjsD = md;
        w_MjsC = col;
    }
    w_Mjs = mjs;
    w_FlgMjs = false;
}

void TJGdata::S_Mbs(int32_t mbs) {
    mbs = CcValueOrZero(mbs);
    if (!w_FlgMbs && mbs == w_Mbs) return;
    SendLine(u"cc" + IntToText(mbs));
    w_Mbs = mbs;
    w_FlgMbs = false;
}

void TJGdata::S_Font(const std::u16string& fnt) {
    const std::u16string& font = FontOrCurrent(fnt, CurFont);
    if (!w_FlgFont && font == w_Font) return;
    // The quote makes the host read the rest of the line as the name, blanks included.
    SendLine(u"cn\"$" + font);
    w_Font = font;
    w_FlgFont = false;
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
    if (mode == 1) col = GetColorItems(col);
    if (!w_FlgPCol && col == w_PtCol) return;
    SendLine(u"pn" + IntToText(col));
    w_PtCol = col;
    w_FlgPCol = false;
}

void TJGdata::S_SCol(int32_t col) {
    col = PackedRgbOrZero(col);
    if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
    SendLine(u"lc10 " + IntToText(col));
    w_SlCol = col;
    w_FlgSCol = false;
    // "lc10" also sets the host's line colour to 10.
    w_Col = 10;
    w_FlgCol = false;
}

void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
    // The "lc10" line sets the host's line colour to 10 as well, so this must record it like
    // S_SCol does: otherwise a later S_Col of the colour sent before would be left out and the
    // host would draw in colour 10, and after an S_Col the solid colour would not go out again.
    S_SCol(PackedRgb(r, g, b));
}

void TJGdata::S_Attr(int32_t att) {
    S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
    if (at1) SendLine(u"z1");
    if (at2) SendLine(u"z2");
    if (at3) SendLine(u"z3");
    // "z4" and "z5" exclude each other at the host; "z5" wins.
    if (at4 && !at5) SendLine(u"z4");
    if (at5) SendLine(u"z5");
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
    S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}

std::string TJGdata::BuildTempBytes() const {
    // An empty answer still tells the host that the command ended.
    if (t_MemN <= 0) return platform::EncodeTextLines({u"hq"}, MojiCode);
    // The buffer holds more entries than it counts (its length grows a thousand at a time).
    return platform::EncodeTextLines(std::span(t_Mem).first(static_cast<size_t>(t_MemN)), MojiCode);
}

bool TJGdata::SaveTempFile(const std::u16string& fn) {
    // The file is written beside fn and renamed over it, so the host never finds half an answer.
    // The host reads it as soon as the tool ends; it need not wait for the disk.
    bool written = false;
    try {
        written = platform::WriteFileReplacing(fn, BuildTempBytes(), platform::FlushToDisk::No);
    } catch (const std::bad_alloc&) {
        written = false;
    }
    // The host's own input must not pass for the answer: without an answer there is no file.
    if (!written && FileExistsSafe(fn)) DeleteFileSafe(fn);
    return written;
}
