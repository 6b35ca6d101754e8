// The host's state as the header lines of an exchange file, written as the host writes them and
// read back through the exchange reader, so host.txt and JWC_TEMP.TXT share one format.
#include "tools/kzhost/KzHost.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

namespace kzhost {

namespace {

std::u16string HexDigit(int32_t n) {
    return std::u16string(1, u"0123456789ABCDEF"[n & 15]);
}

std::u16string Reals(const std::u16string& code, const std::vector<double>& values) {
    std::u16string line = code;
    for (double v : values) line += u" " + RealToText(v);
    return line;
}

// Layer states as the host numbers them here: 3 the layer (group) being written to, 2 editable.
constexpr int32_t kStateCurrent = 3;
constexpr int32_t kStateEditable = 2;

} // namespace

HostState::HostState() {
    scales.fill(100.0);
    scales[1] = 50.0;
    const double widths[10] = {2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10};
    const double spacings[10] = {0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1};
    for (size_t k = 1; k <= 10; ++k) {
        textTypes[k].mw = widths[k - 1];
        textTypes[k].mh = widths[k - 1];
        textTypes[k].md = spacings[k - 1];
        textTypes[k].col = k <= 2 ? 1 : 2;
    }
    groupNames[0] = u"平面図";
    groupNames[1] = u"詳細図";
    layerNames[0] = u"通り芯";
    layerNames[1] = u"寸法";
    layerNames[16 + 1] = u"寸法";
}

std::vector<std::u16string> HostHeaderLines(const HostState& state) {
    std::vector<std::u16string> lines;
    lines.push_back(u"hk " + RealToText(state.axisAngle));
    lines.push_back(Reals(u"hs", std::vector<double>(state.scales.begin(), state.scales.end())));
    lines.push_back(Reals(u"hzs", {state.sheetWidth, state.sheetHeight}));
    std::vector<double> w, h, d, c;
    for (size_t k = 1; k <= 10; ++k) {
        w.push_back(state.textTypes[k].mw);
        h.push_back(state.textTypes[k].mh);
        d.push_back(state.textTypes[k].md);
    }
    lines.push_back(Reals(u"hcw", w));
    lines.push_back(Reals(u"hch", h));
    lines.push_back(Reals(u"hcd", d));
    std::u16string colours = u"hcc";
    for (size_t k = 1; k <= 10; ++k) colours += u" " + IntToText(state.textTypes[k].col);
    lines.push_back(colours);

    // The first "lg" and "ly" lines name the current group and layer, so the current group comes
    // first and, within it, the current layer.
    auto group = [&](int32_t g) {
        const bool currentGroup = g == state.lgrp;
        lines.push_back(u"lg" + HexDigit(g) + u" " +
                        IntToText(currentGroup ? kStateCurrent : kStateEditable));
        lines.push_back(u"lgn" + state.groupNames[static_cast<size_t>(g)]);
        auto layer = [&](int32_t l) {
            const bool current = currentGroup && l == state.lay;
            lines.push_back(u"ly" + HexDigit(l) + u" " +
                            IntToText(current ? kStateCurrent : kStateEditable));
            lines.push_back(u"lyn" + state.layerNames[static_cast<size_t>(g * 16 + l)]);
        };
        if (currentGroup) layer(state.lay);
        for (int32_t l = 0; l < 16; ++l)
            if (!currentGroup || l != state.lay) layer(l);
    };
    group(state.lgrp);
    for (int32_t g = 0; g < 16; ++g)
        if (g != state.lgrp) group(g);

    for (const auto& line : AttributesInForceLines(state)) {
        // The header leaves out the group and layer (listed above) and the "cc" value, which
        // belongs to the answer's texts only.
        if (line.starts_with(u"lg") || line.starts_with(u"ly") || line.starts_with(u"cc") ||
            line.starts_with(u"pn"))
            continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::u16string> AttributesInForceLines(const HostState& state) {
    std::vector<std::u16string> lines;
    lines.push_back(u"lg" + HexDigit(state.lgrp));
    lines.push_back(u"ly" + HexDigit(state.lay));
    lines.push_back(u"lc" + IntToText(state.col));
    lines.push_back(u"lt" + IntToText(state.ltp));
    lines.push_back(u"lw" + IntToText(state.wid));
    if (state.mjs == 0)
        lines.push_back(u"cn0 " + RealToText(state.freeW) + u" " + RealToText(state.freeH) + u" " +
                        RealToText(state.freeD) + u" " + IntToText(state.freeC));
    else
        lines.push_back(u"cn" + IntToText(state.mjs));
    lines.push_back(u"cc0");
    // The quote keeps a font name with blanks whole.
    lines.push_back(u"cn\"$" + state.font);
    lines.push_back(u"pn" + IntToText(state.col));
    return lines;
}

std::vector<std::u16string> ExchangeFileLines(const HostState& state, double x, double y) {
    std::vector<std::u16string> lines = HostHeaderLines(state);
    lines.push_back(u"hp1 " + RealToText(x) + u" " + RealToText(y));
    return lines;
}

HostState HostStateFromLines(const std::vector<std::u16string>& lines) {
    TJGdata jg;
    jg.OpenTempBytes(platform::EncodeTextLines(lines, true));
    HostState state;
    state.axisAngle = jg.Jikukaku;
    state.scales = jg.LGrpScale;
    state.sheetWidth = jg.ZumenXsize;
    state.sheetHeight = jg.ZumenYsize;
    state.textTypes = jg.Mojisyu;
    for (size_t g = 0; g < 16; ++g) state.groupNames[g] = jg.LGrpName[g];
    for (size_t l = 0; l < 256; ++l) state.layerNames[l] = jg.LayName[l];
    state.lgrp = jg.CurLGrp;
    state.lay = jg.CurLay;
    state.col = jg.CurCol;
    state.ltp = jg.CurLtp;
    state.wid = jg.CurWid;
    state.mjs = jg.CurMjs;
    state.freeW = jg.CurMjsW;
    state.freeH = jg.CurMjsH;
    state.freeD = jg.CurMjsD;
    state.freeC = jg.CurMjsC;
    if (!jg.CurFont.empty()) state.font = jg.CurFont;
    return state;
}

std::string Utf8(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

std::u16string FromUtf8(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

} // namespace kzhost
