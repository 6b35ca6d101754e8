// The overlap test's checks on small layouts: each fault is found at its boundary, and what
// only touches, what a window holds and what is hidden pass.
#include "LayoutCheck.h"

#include <gtest/gtest.h>

namespace {

using layout::PlacedWindow;

// Leaves parent at 0, visible at true and the text extent at 0x0, so a window built here counts as
// having no parent unless Inside sets one, and can't be reported as clipped.
PlacedWindow Window(int64_t id, const char* className, int left, int top, int width, int height) {
    PlacedWindow window;
    window.id = id;
    window.className = className;
    // The text follows from the id, so the expected fault lines can tell windows apart: id 2
    // appears as "t2".
    window.text = "t" + std::to_string(id);
    window.left = left;
    window.top = top;
    window.width = width;
    window.height = height;
    return window;
}

// The text extent is passed in rather than measured, so a case can put it exactly at the label's
// size or one pixel past it without any font.
PlacedWindow Label(int64_t id, int left, int top, int width, int height, int textWidth,
                   int textHeight) {
    PlacedWindow label = Window(id, "Static", left, top, width, height);
    label.textWidth = textWidth;
    label.textHeight = textHeight;
    return label;
}

// Takes and returns a copy, so it can wrap a builder call inside a case. LayoutFaults follows
// parents upwards through the listed windows: button 12 in group 11 in panel 10 may share room
// with both.
PlacedWindow Inside(PlacedWindow window, int64_t parent) {
    window.parent = parent;
    return window;
}

PlacedWindow Hidden(PlacedWindow window) {
    window.visible = false;
    return window;
}

} // namespace

TEST(LayoutFaults, FindOverlapsClippedTextAndCrowdedLabelsAtTheirBoundaries) {
    // Covers x 48 up to 98 and y 64 up to 85, the end values excluded. A second window at top 85
    // therefore overlaps by 0 rows and passes, while at top 84 it overlaps by one.
    const PlacedWindow edit = Window(1, "Edit", 48, 64, 50, 21);
    const struct Case {
        const char* what;
        std::vector<PlacedWindow> windows;
        // The exact lines in the order LayoutFaults adds them: clipped labels first, then pairs,
        // each naming the window listed earlier first, even when it stands to the right.
        std::vector<std::string> faults;
        // Cases that give no gap get the 96 dpi one, 4; those at twice the density pass 8, so 7 px
        // is a fault and 8 px is not.
        int minLabelGap = layout::kMinLabelGap;
    } cases[] = {
        {"two edits that touch", {edit, Window(2, "Edit", 48, 85, 50, 21)}, {}},
        {"two edits one pixel over",
         {edit, Window(2, "Edit", 48, 84, 50, 21)},
         {"overlap: Edit \"t1\" 48,64 50x21 and Edit \"t2\" 48,84 50x21"}},
        {"a list over an edit's corner",
         {edit, Window(2, "ComboBox", 97, 84, 80, 21)},
         {"overlap: Edit \"t1\" 48,64 50x21 and ComboBox \"t2\" 97,84 80x21"}},
        {"a label that fits its text exactly, 4 px after the edit",
         {edit, Label(2, 102, 66, 48, 16, 48, 16)},
         {}},
        {"a label one pixel too narrow for its text",
         {Label(2, 102, 66, 47, 16, 48, 16)},
         {"clipped: Static \"t2\" 102,66 47x16 holds text of 48x16"}},
        {"a label one pixel too low for its text",
         {Label(2, 102, 66, 48, 15, 48, 16)},
         {"clipped: Static \"t2\" 102,66 48x15 holds text of 48x16"}},
        {"a label 3 px before an edit",
         {edit, Label(2, 8, 66, 37, 16, 37, 16)},
         {"gap of 3 px: Edit \"t1\" 48,64 50x21 and Static \"t2\" 8,66 37x16"}},
        {"a label 3 px after an edit",
         {edit, Label(2, 101, 66, 20, 16, 20, 16)},
         {"gap of 3 px: Edit \"t1\" 48,64 50x21 and Static \"t2\" 101,66 20x16"}},
        {"a label 3 px after an edit of the row below does not crowd it",
         {edit, Label(2, 101, 48, 20, 16, 20, 16)},
         {}},
        {"two edits 1 px apart are no label's business",
         {edit, Window(2, "Edit", 99, 64, 50, 21)},
         {}},
        {"two labels side by side 2 px apart",
         {Label(2, 102, 66, 48, 16, 48, 16), Label(3, 152, 58, 52, 16, 52, 16)},
         {"gap of 2 px: Static \"t2\" 102,66 48x16 and Static \"t3\" 152,58 52x16"}},
        {"a group and its buttons; a panel and its group",
         {Window(10, "Kz38Panel", 0, 0, 493, 366),
          Inside(Window(11, "Kz38Group", 8, 184, 145, 41), 10),
          Inside(Window(12, "Button", 16, 201, 59, 18), 11),
          Inside(Window(13, "Button", 83, 201, 59, 18), 11)},
         {}},
        {"a button of one group over another group",
         {Window(11, "Kz38Group", 8, 184, 145, 41), Window(14, "Kz38Group", 160, 184, 145, 41),
          Inside(Window(12, "Button", 150, 201, 59, 18), 11)},
         {"overlap: Kz38Group \"t14\" 160,184 145x41 and Button \"t12\" 150,201 59x18"}},
        {"at twice the density, a label 7 px before an edit",
         {Window(1, "Edit", 96, 128, 100, 42), Label(2, 16, 134, 73, 31, 73, 31)},
         {"gap of 7 px: Edit \"t1\" 96,128 100x42 and Static \"t2\" 16,134 73x31"},
         8},
        {"at twice the density, a label 8 px before an edit",
         {Window(1, "Edit", 96, 128, 100, 42), Label(2, 16, 134, 72, 31, 72, 31)},
         {},
         8},
        {"a hidden window is not seen",
         {edit, Hidden(Window(2, "Edit", 48, 64, 50, 21)), Hidden(Label(3, 8, 66, 10, 16, 48, 16))},
         {}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the one expectation below.
        SCOPED_TRACE(c.what);
        // Compares whole lists, so an extra fault fails a case as a missing one does; EXPECT lets
        // the remaining cases still run.
        EXPECT_EQ(layout::LayoutFaults(c.windows, c.minLabelGap), c.faults);
    }
}
