// Lets tests read and set the working attribute state of TJGdata, which is private to it.
#pragma once

#include "exchange/JwwGaibu.h"

// Static accessors hand out references to private fields of the TJGdata the caller passes in, so a
// test reads and writes the object's own state, with no copy and no setter in between. The struct
// holds nothing itself, and it compiles only while TJGdata grants it friendship. A reference is
// good only as long as that object lives.
struct TJGdataTestAccess {
    static bool& w_FlgLGrp(TJGdata& d) { return d.w_FlgLGrp; }
    static bool& w_FlgLay(TJGdata& d) { return d.w_FlgLay; }
    static bool& w_FlgCol(TJGdata& d) { return d.w_FlgCol; }
    static bool& w_FlgLtp(TJGdata& d) { return d.w_FlgLtp; }
    static bool& w_FlgWid(TJGdata& d) { return d.w_FlgWid; }
    static bool& w_FlgMjs(TJGdata& d) { return d.w_FlgMjs; }
    static bool& w_FlgMbs(TJGdata& d) { return d.w_FlgMbs; }
    static bool& w_FlgFont(TJGdata& d) { return d.w_FlgFont; }
    static bool& w_FlgPCol(TJGdata& d) { return d.w_FlgPCol; }
    static bool& w_FlgSCol(TJGdata& d) { return d.w_FlgSCol; }
    static int32_t& w_IPNo(TJGdata& d) { return d.w_IPNo; }
    static int32_t& w_LGrp(TJGdata& d) { return d.w_LGrp; }
    static int32_t& w_Lay(TJGdata& d) { return d.w_Lay; }
    static int32_t& w_Col(TJGdata& d) { return d.w_Col; }
    static int32_t& w_Ltp(TJGdata& d) { return d.w_Ltp; }
    static int32_t& w_Wid(TJGdata& d) { return d.w_Wid; }
    static int32_t& w_Mjs(TJGdata& d) { return d.w_Mjs; }
    // The return type has to match the field exactly: a non-const double& cannot bind to an
    // int32_t or float member, so changing a field's type in TJGdata stops the build here.
    static double& w_MjsW(TJGdata& d) { return d.w_MjsW; }
    static double& w_MjsH(TJGdata& d) { return d.w_MjsH; }
    static double& w_MjsD(TJGdata& d) { return d.w_MjsD; }
    static int32_t& w_MjsC(TJGdata& d) { return d.w_MjsC; }
    static int32_t& w_Mbs(TJGdata& d) { return d.w_Mbs; }
    static std::u16string& w_Font(TJGdata& d) { return d.w_Font; }
    static int32_t& w_Attr(TJGdata& d) { return d.w_Attr; }
    static int32_t& w_CrvNo(TJGdata& d) { return d.w_CrvNo; }
    static bool& w_CrvFl(TJGdata& d) { return d.w_CrvFl; }
    static bool& w_DimFl(TJGdata& d) { return d.w_DimFl; }
    static int32_t& w_PtCol(TJGdata& d) { return d.w_PtCol; }
    static int32_t& w_SlCol(TJGdata& d) { return d.w_SlCol; }
    // Passes the text on to the private member on the same object, so fields set through the
    // accessors beforehand are its starting state and can be read again afterwards.
    static void ParseTempFile(TJGdata& d, std::u16string_view line) { d.ParseTempFile(line); }
};
