// What the overlap test finds wrong with a realised dialog: controls on top of each other, label
// texts wider or taller than their labels, labels crowding the next control. Plain C++, apart
// from Win32, so that a table test can show each check catching its fault.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace layout {

// One window of the dialog as the inspector reports it. Positions are in the dialog's client
// area; the text's extent is measured in the window's own font.
struct PlacedWindow {
    int64_t id = 0;
    int64_t parent = 0; // the dialog itself, or any window not listed, counts as no parent
    std::string className;
    std::string text;
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    int textWidth = 0, textHeight = 0;
};

// A label closer than this to a control beside it reads as running into it, on a screen of
// 96 dpi; on a denser screen the gap grows with the density.
constexpr int kMinLabelGap = 4;

// Window classes compare without regard to case: "Static" on Windows, "STATIC" as created.
inline bool IsLabel(const PlacedWindow& window) {
    const std::string name = "static";
    return window.className.size() == name.size() &&
           std::equal(name.begin(), name.end(), window.className.begin(),
                      [](char lower, char given) { return lower == (given | 0x20); });
}

inline std::string Describe(const PlacedWindow& window) {
    return window.className + " \"" + window.text + "\" " + std::to_string(window.left) + "," +
           std::to_string(window.top) + " " + std::to_string(window.width) + "x" +
           std::to_string(window.height);
}

// The faults, one line each; none for a tidy dialog. A window and what it holds (a panel and
// its controls, a radio group and its buttons) may share room; nothing else may.
inline std::vector<std::string> LayoutFaults(const std::vector<PlacedWindow>& windows,
                                             int minLabelGap = kMinLabelGap) {
    std::map<int64_t, int64_t> parentOf;
    for (const PlacedWindow& window : windows) parentOf[window.id] = window.parent;
    const auto holds = [&](int64_t outer, int64_t inner) {
        for (auto found = parentOf.find(inner); found != parentOf.end();
             found = parentOf.find(found->second)) {
            if (found->second == outer) return true;
        }
        return false;
    };

    std::vector<std::string> faults;
    for (const PlacedWindow& label : windows) {
        if (!label.visible || !IsLabel(label)) continue;
        if (label.textWidth > label.width || label.textHeight > label.height) {
            faults.push_back("clipped: " + Describe(label) + " holds text of " +
                             std::to_string(label.textWidth) + "x" +
                             std::to_string(label.textHeight));
        }
    }
    for (size_t first = 0; first < windows.size(); ++first) {
        const PlacedWindow& a = windows[first];
        if (!a.visible) continue;
        for (size_t second = first + 1; second < windows.size(); ++second) {
            const PlacedWindow& b = windows[second];
            if (!b.visible || holds(a.id, b.id) || holds(b.id, a.id)) continue;
            const int overlapWidth =
                std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
            const int overlapHeight =
                std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
            if (overlapWidth > 0 && overlapHeight > 0) {
                faults.push_back("overlap: " + Describe(a) + " and " + Describe(b));
            } else if (overlapHeight > 0 && -overlapWidth < minLabelGap &&
                       (IsLabel(a) || IsLabel(b))) {
                faults.push_back("gap of " + std::to_string(-overlapWidth) + " px: " + Describe(a) +
                                 " and " + Describe(b));
            }
        }
    }
    return faults;
}

} // namespace layout
