// What the host stand-in's tests share beside tests/support: entities written out as one line
// each, so a whole drawing compares as a list of lines, and chains started as the host starts
// them, with kz37 through its batch file.
#pragma once

#include "platform/TextFile.h"
#include "tests/support/Files.h"
#include "tools/kzhost/KzHost.h"
#include "util/MyFunc.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hosttest {

inline std::string N(double v) {
    return kzhost::Utf8(RealToText(v));
}

inline std::string Attr(const TJwwEntAttr& a) {
    return "g" + std::to_string(a.LGrp) + " l" + std::to_string(a.Lay) + " c" +
           std::to_string(a.Col) + " t" + std::to_string(a.Ltp) + " a" + std::to_string(a.Attr);
}

// Every entity of one run in file order, with its attributes; the kinds a run of the tools
// never holds by their number alone.
inline std::vector<std::string> Describe(const TJGdata& jg) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < jg.EntN; ++i) {
        const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(i)];
        out.push_back(VisitEnt(
            jg, e,
            Overloaded{[](const TJwwEntLine& l) {
                           return "line " + Attr(l.att) + " crv" + std::to_string(l.CrvNo) + " " +
                                  N(l.x1) + " " + N(l.y1) + " " + N(l.x2) + " " + N(l.y2);
                       },
                       [](const TJwwEntText& t) {
                           return "text " + Attr(t.att) + " cn" + std::to_string(t.cn) + " h" +
                                  N(t.mh) + " '" + kzhost::Utf8(t.st) + "'";
                       },
                       [](const TJwwEntMark& m) {
                           return "mark " + Attr(m.att) + " " + N(m.px) + " " + N(m.py) + " " +
                                  N(m.bai) + " " + N(m.ang) + " " + std::to_string(m.cod);
                       },
                       [](const TJwwEntDim& d) {
                           return "dim " + Attr(d.att) + " | line " + Attr(d.lin.att) + " " +
                                  N(d.lin.x1) + " " + N(d.lin.y1) + " " + N(d.lin.x2) + " " +
                                  N(d.lin.y2) + " | text c" + std::to_string(d.txt.att.Col) + " '" +
                                  kzhost::Utf8(d.txt.st) + "'";
                       },
                       [&](const auto&) { return "kind " + std::to_string(e.yn); }}));
    }
    return out;
}

// A shipped batch file's bytes, as frontends/batch holds them.
inline std::string ShippedBatch(const std::string& file) {
    std::string bytes;
    platform::ReadFileBytes(kzhost::FromUtf8(std::string(KZ38_BATCH_DIR "/") + file), bytes);
    return bytes;
}

// The shipped batch file copied into the tool's folder, where the host finds it and the tool.
inline bool CopyShippedBatch(const std::filesystem::path& toolDir, const std::string& file) {
    const std::string bytes = ShippedBatch(file);
    return !bytes.empty() && platform::WriteFileReplacing((toolDir / file).u16string(), bytes);
}

// Starts a chain as the host does: the shipped kz37.bat in the tool's folder, its three points
// (the two measured points and the dimension line's position), the Linux kz37 pressing OK.
inline kzhost::PickResult StartChainWithKz37(const kzhost::WorkFolder& work,
                                             const std::filesystem::path& toolDir,
                                             const PlanePoint& m1, const PlanePoint& m2,
                                             const PlanePoint& onLine) {
    kzhost::BatchFile batch;
    std::u16string error;
    if (!CopyShippedBatch(toolDir, "kz37.bat") ||
        !kzhost::ReadBatchFile(ShippedBatch("kz37.bat"), batch, error))
        return {};
    return kzhost::RunBatch(work, toolDir.u16string(), batch, {m1, m2, onLine},
                            {{KZ37_TOOL, "--dir", toolDir.string(), "--ok"}, 60});
}

} // namespace hosttest
