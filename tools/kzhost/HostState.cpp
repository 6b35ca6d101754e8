// The host's state as the header lines of an exchange file, written as the host writes them and
// read back through the exchange reader, so host.txt and JWC_TEMP.TXT share one format.
#include "tools/kzhost/KzHost.h"

#include "platform/TextFile.h"
#include "util/MyFunc.h"

#include <algorithm>
#include <utility>

namespace kzhost {

namespace {

std::u16string HexDigit(int32_t value) {
    return std::u16string(1, u"0123456789ABCDEF"[value & 15]);
}

std::u16string Reals(const std::u16string& code, const std::vector<double>& values) {
    std::u16string line = code;
    for (double value : values) line += u" " + RealToText(value);
    return line;
}

// A number right-aligned in `width` characters, as the host pads the text types' colours.
std::u16string Padded(const std::u16string& number, size_t width) {
    return std::u16string(width > number.size() ? width - number.size() : 0, u' ') + number;
}

// The current attributes: where the exchange reader leaves them and where the host keeps them.
constexpr std::pair<int32_t HostState::*, int32_t TJGdata::*> kCurrentWholes[] = {
    {&HostState::lgrp, &TJGdata::CurLGrp}, {&HostState::lay, &TJGdata::CurLay},
    {&HostState::col, &TJGdata::CurCol},   {&HostState::ltp, &TJGdata::CurLtp},
    {&HostState::wid, &TJGdata::CurWid},   {&HostState::mjs, &TJGdata::CurMjs},
    {&HostState::freeC, &TJGdata::CurMjsC}};
constexpr std::pair<double HostState::*, double TJGdata::*> kCurrentReals[] = {
    {&HostState::freeW, &TJGdata::CurMjsW},
    {&HostState::freeH, &TJGdata::CurMjsH},
    {&HostState::freeD, &TJGdata::CurMjsD}};

// Layer states as the host numbers them here: 3 the layer (group) being written to, 2 editable.
constexpr int32_t kStateCurrent = 3;
constexpr int32_t kStateEditable = 2;

} // namespace

HostState::HostState() {
    scales.fill(100.0);
    scales[1] = 50.0;
    const double sizes[10] = {2, 2.5, 3, 4, 5, 6, 7, 8, 9, 10};
    const double spacings[10] = {0, 0, 0.5, 0.5, 0.5, 0.5, 1, 1, 1, 1};
    for (size_t type = 1; type <= 10; ++type) {
        textTypes[type].mw = sizes[type - 1];
        textTypes[type].mh = sizes[type - 1];
        textTypes[type].md = spacings[type - 1];
        textTypes[type].col = type <= 2 ? 1 : 2;
    }
    groupNames[0] = u"平面図";
    groupNames[1] = u"詳細図";
    layerNames[0] = u"通り芯";
    layerNames[1] = u"寸法";
    layerNames[16 + 1] = u"寸法";
}

std::vector<std::u16string> TextTypeLines(const HostState& state, size_t colourWidth) {
    std::vector<double> widths, heights, spacings;
    std::u16string colours = u"hcc";
    for (size_t type = 1; type <= 10; ++type) {
        widths.push_back(state.textTypes[type].mw);
        heights.push_back(state.textTypes[type].mh);
        spacings.push_back(state.textTypes[type].md);
        colours += u" " + Padded(IntToText(state.textTypes[type].col), colourWidth);
    }
    return {Reals(u"hcw", widths), Reals(u"hch", heights), Reals(u"hcd", spacings), colours};
}

std::vector<std::u16string> HostHeaderLines(const HostState& state) {
    std::vector<std::u16string> lines;
    if (!state.drawingFile.empty()) lines.push_back(DrawingFileLine(state));
    lines.push_back(u"hk " + RealToText(state.axisAngle));
    lines.push_back(Reals(u"hs", std::vector<double>(state.scales.begin(), state.scales.end())));
    lines.push_back(Reals(u"hzs", {state.sheetWidth, state.sheetHeight}));
    for (const auto& line : TextTypeLines(state, 1)) lines.push_back(line);

    // The first "lg" and "ly" lines name the current group and layer, so the current group comes
    // first and, within it, the current layer.
    auto listGroup = [&](int32_t group) {
        const bool currentGroup = group == state.lgrp;
        lines.push_back(u"lg" + HexDigit(group) + u" " +
                        IntToText(currentGroup ? kStateCurrent : kStateEditable));
        lines.push_back(u"lgn" + state.groupNames[static_cast<size_t>(group)]);
        auto listLayer = [&](int32_t layer) {
            const bool current = currentGroup && layer == state.lay;
            lines.push_back(u"ly" + HexDigit(layer) + u" " +
                            IntToText(current ? kStateCurrent : kStateEditable));
            lines.push_back(u"lyn" + state.layerNames[static_cast<size_t>(group * 16 + layer)]);
        };
        if (currentGroup) listLayer(state.lay);
        for (int32_t layer = 0; layer < 16; ++layer)
            if (!currentGroup || layer != state.lay) listLayer(layer);
    };
    listGroup(state.lgrp);
    for (int32_t group = 0; group < 16; ++group)
        if (group != state.lgrp) listGroup(group);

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

std::u16string DrawingFileLine(const HostState& state) {
    return u"file=" + state.drawingFile;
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
    std::copy_n(jg.LGrpName.begin(), state.groupNames.size(), state.groupNames.begin());
    std::copy_n(jg.LayName.begin(), state.layerNames.size(), state.layerNames.begin());
    for (const auto& [kept, read] : kCurrentWholes) state.*kept = jg.*read;
    for (const auto& [kept, read] : kCurrentReals) state.*kept = jg.*read;
    if (!jg.CurFont.empty()) state.font = jg.CurFont;
    state.drawingFile = jg.ZumenFile;
    return state;
}

std::string Utf8(const std::u16string& text) {
    return platform::Utf16ToUtf8(text);
}

std::u16string FromUtf8(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

} // namespace kzhost
