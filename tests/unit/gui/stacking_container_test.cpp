/*
 * Checks how a row or column container stacks its children: sharing out the length, hiding and
 * showing again, dragging the splitter between two children, hit finding, drawing order and absurd
 * stored lengths. One set of helpers reads width and left or height and top by axis, so that a
 * table of cases can run both container kinds through the same assertions. Tests that need the
 * mouse make their container the GUI's root and step the GUI after each input; the others call
 * SetRect directly and read the children's rectangles. Dragged lengths reach the widget history
 * under the child's name, so tests that drag use names of their own for each case.
 */
#include "gui/container_horizontal.h"
#include "gui/container_vertical.h"

#include "command/command_result.h"

#include "unit/gui/paced_gui_fixture.h"
#include "unit/gui/probe_widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class Axis { Horizontal, Vertical };

// The container has no parent, so a test either places it with SetRect or hands it to SetRoot.
std::unique_ptr<StackingContainer> MakeContainer(Axis axis, const char* name = "Stack")
{
    if (axis == Axis::Horizontal) {
        return std::make_unique<ContainerHorizontal>(name, nullptr);
    }
    return std::make_unique<ContainerVertical>(name, nullptr, 20, 20);
}

int Length(Axis axis, const Widget& widget)
{
    return axis == Axis::Horizontal ? widget.m_width : widget.m_height;
}

// Widget positions are screen coordinates, not offsets in the container, so callers add the
// container's own start before comparing.
int Position(Axis axis, const Widget& widget)
{
    return axis == Axis::Horizontal ? widget.m_left : widget.m_top;
}

// The ending of the history key that holds a widget's length: "First0" along a row is stored as
// "First0Width".
const char* Suffix(Axis axis)
{
    return axis == Axis::Horizontal ? "Width" : "Height";
}

// A child as it enters the layout.
struct ChildSpec {
    int length;
    bool resizable;
    HiddenState state;
};
constexpr HiddenState kShown = HiddenState::Shown;
constexpr HiddenState kHidden = HiddenState::Hidden;
constexpr HiddenState kReshown = HiddenState::Reshown;
// Also the default of StoredLength, where it means that the history has no entry for the child.
constexpr int kNotLaidOut = -1;

// Where a child ends up, relative to the container's start; kNotLaidOut for a hidden child,
// which keeps its rectangle.
struct Placed {
    int position;
    int length;
};

// The entries of children and expected belong together by index, so both lists need the same size.
struct LayoutCase {
    const char* what;
    Axis axis;
    int length;  // the container's, along its axis
    std::vector<ChildSpec> children;
    std::vector<Placed> expected;
};

class StackingContainerTest : public PacedGuiFixture
{
protected:
    // Two flexible children that share the root container (4, 4, 792, 592) equally, the
    // splitter between them in the middle.
    void MakeSplitRoot(Axis axis, const std::string& first, const std::string& second)
    {
        // The gap between two children is 4 pixels, so an equal share is (792 - 4) / 2 = 394 along
        // a row and (592 - 4) / 2 = 294 down a column. Starting the children at that length means
        // that the first layout leaves them as they are.
        m_root = MakeContainer(axis, "Root");
        const int half = axis == Axis::Horizontal ? 394 : 294;
        m_first = std::make_unique<Widget>(first.c_str(), m_root.get(), half, half);
        m_second = std::make_unique<Widget>(second.c_str(), m_root.get(), half, half);
        m_root->AddChild(m_first.get());
        m_root->AddChild(m_second.get());
        SetRoot(*m_root);
        Step();
    }

    // The point on the splitter after m_first, halfway across the container.
    void SplitterPoint(Axis axis, int* x, int* y) const
    {
        // The first child ends just before position + length, so adding 1 gives the second of the
        // gap's four pixels: 4 + 394 + 1 = 399 in a row's gap from 398 to 401.
        const int edge = Position(axis, *m_first) + Length(axis, *m_first) + 1;
        *x = axis == Axis::Horizontal ? edge : 400;
        *y = axis == Axis::Horizontal ? 300 : edge;
    }

    // The GUI is stepped after each input, so that it sees the pointer arrive, the press, the move
    // and the release one at a time. Setting them all before one step would leave no frame with
    // the button down on the splitter.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        MoveMouse(fromX, fromY);
        Step();
        PressLeft(fromX, fromY);
        Step();
        MoveMouse(toX, toY);
        Step();
        ReleaseLeft();
        Step();
    }

    int StoredLength(const std::string& name, Axis axis)
    {
        return m_history->GetInt((name + Suffix(axis)).c_str(), kNotLaidOut);
    }

    // The container gets plain pointers to its children and doesn't own them. Members are
    // destroyed in reverse order, so with this one declared first the children go before the
    // parent they point to.
    std::unique_ptr<StackingContainer> m_root;
    std::unique_ptr<Widget> m_first;
    std::unique_ptr<Widget> m_second;
};

}  // namespace

TEST_F(StackingContainerTest, LayoutSharesTheLengthAmongFlexibleChildren)
{
    // Fixed lengths and 4 pixels per gap come off first, then flexible children share the rest in
    // proportion to their old lengths. In the first case 300 - 8 - 13 leaves 279, split 100 to 300
    // as 69.75 and 209.25, hence 70 and 209. A reshown child counts as fixed for this one layout:
    // 300 - 8 - 50 leaves 242, whose parts 60.5 and 181.5 round up to 61 and 182. In the
    // overflowing column the rest is 100 - 8 - 120 = -28, and adding a half before cutting the
    // fraction gives -27.
    const std::vector<LayoutCase> cases = {
        {"fixed keeps its height, flexible share the rest", Axis::Vertical, 300,
         {{100, true, kShown}, {300, true, kShown}, {13, false, kShown}},
         {{0, 70}, {74, 209}, {287, 13}}},
        {"the same along a row", Axis::Horizontal, 300,
         {{100, true, kShown}, {300, true, kShown}, {13, false, kShown}},
         {{0, 70}, {74, 209}, {287, 13}}},
        {"a hidden child takes neither space nor gap", Axis::Vertical, 300,
         {{100, true, kShown}, {50, true, kHidden}, {300, true, kShown}},
         {{0, 74}, {kNotLaidOut, 50}, {78, 222}}},
        {"a child shown again enters with its length", Axis::Vertical, 300,
         {{100, true, kShown}, {50, true, kReshown}, {300, true, kShown}},
         {{0, 61}, {65, 50}, {119, 182}}},
        {"a row squeezes its resizable children until they fit", Axis::Horizontal, 100,
         {{80, false, kShown}, {40, true, kReshown}},
         {{0, 80}, {84, 16}}},
        {"a column lets fixed children overflow", Axis::Vertical, 100,
         {{80, false, kShown}, {40, false, kShown}, {60, true, kShown}},
         {{0, 80}, {84, 40}, {128, -27}}},
        {"a row of fixed children too wide stays as it is", Axis::Horizontal, 100,
         {{80, false, kShown}, {60, false, kShown}},
         {{0, 80}, {84, 60}}},
        {"flexible lengths that sum to 0 share equally", Axis::Vertical, 100,
         {{0, true, kShown}, {0, true, kShown}},
         {{0, 48}, {52, 48}}},
    };
    // Three different numbers, so that a container mixing up left, top and the size across would
    // fail the checks below.
    const int left = 10;
    const int top = 20;
    const int across = 50;
    for (const LayoutCase& row : cases) {
        auto container = MakeContainer(row.axis);
        std::vector<std::unique_ptr<Widget>> children;
        for (const ChildSpec& spec : row.children) {
            const std::string name = "Child" + std::to_string(children.size());
            // The child gets its length in both directions. Only the one along the axis matters to
            // the sharing; the other must be replaced by the container's size across.
            children.push_back(std::make_unique<Widget>(name.c_str(), container.get(), spec.length,
                                                        spec.length));
            children.back()->m_resizable = spec.resizable;
            children.back()->m_hiddenState = spec.state;
            container->AddChild(children.back().get());
        }
        if (row.axis == Axis::Horizontal) {
            container->SetRect(left, top, row.length, across);
        } else {
            container->SetRect(left, top, across, row.length);
        }

        const int start = row.axis == Axis::Horizontal ? left : top;
        for (size_t i = 0; i < children.size(); ++i) {
            const Widget& child = *children[i];
            const Placed& expected = row.expected[i];
            SCOPED_TRACE(std::string(row.what) + ", child " + std::to_string(i));
            EXPECT_EQ(Length(row.axis, child), expected.length);
            // A hidden child still has the position 0, 0 it was created with and its own length,
            // which is how the layout can bring it back later.
            if (expected.position == kNotLaidOut) {
                EXPECT_EQ(child.m_left, 0);
                EXPECT_EQ(child.m_top, 0);
                EXPECT_EQ(child.m_hiddenState, kHidden);
                continue;
            }
            EXPECT_EQ(Position(row.axis, child), start + expected.position);
            EXPECT_EQ(row.axis == Axis::Horizontal ? child.m_top : child.m_left,
                      row.axis == Axis::Horizontal ? top : left);
            EXPECT_EQ(row.axis == Axis::Horizontal ? child.m_height : child.m_width, across);
            // One layout is enough to turn Reshown into Shown, after which the child shares space
            // like the others.
            EXPECT_EQ(child.m_hiddenState, kShown);
        }
    }
}

// The height has to survive a layout that gave its space away. Hiding b leaves 308 - 4 = 304 for
// two children, 152 each; on its return b takes its old 100 first and the others split 308 - 8 -
// 100 = 200.
TEST_F(StackingContainerTest, HiddenChildComesBackWithItsOldHeightAndTheOthersMakeRoom)
{
    ContainerVertical column("Column", nullptr, 20, 20);
    Widget a("A", &column, 100, 100);
    Widget b("B", &column, 100, 100);
    Widget c("C", &column, 100, 100);
    column.AddChild(&a);
    column.AddChild(&b);
    column.AddChild(&c);
    // toggleHide on a hidden widget goes through the GuiManager, which routes it from the root.
    SetRoot(column);
    // 308 is three heights of 100 and two gaps of 4, so the first layout changes no height.
    const auto layOut = [&] { column.SetRect(0, 0, 50, 308); };
    const auto tops = [&] { return std::vector<int>{a.m_top, b.m_top, c.m_top}; };
    const auto heights = [&] { return std::vector<int>{a.m_height, b.m_height, c.m_height}; };
    layOut();
    EXPECT_EQ(heights(), (std::vector<int>{100, 100, 100}));

    OwnedCommandResult(b.HandleCommand("test", "toggleHide", nullptr));
    layOut();
    EXPECT_EQ(a.m_height, 152);
    EXPECT_EQ(c.m_top, 156);
    EXPECT_EQ(c.m_height, 152);

    OwnedCommandResult(b.HandleCommand("test", "toggleHide", nullptr));
    // The command only marks the child as reshown and stores that it isn't hidden. Rectangles stay
    // as they were until the next layout, which needs the mark to tell a returning child from one
    // already in place.
    EXPECT_EQ(b.m_hiddenState, HiddenState::Reshown);
    EXPECT_EQ(m_history->GetInt("BHidden", -1), 0);
    layOut();
    EXPECT_EQ(tops(), (std::vector<int>{0, 104, 208}));
    EXPECT_EQ(heights(), (std::vector<int>{100, 100, 100}));
    EXPECT_EQ(b.m_hiddenState, HiddenState::Shown);
}

TEST_F(StackingContainerTest, DraggedSplitterKeepsTheMinimumAndItsLengthsOutliveARestart)
{
    struct DragCase {
        const char* what;
        Axis axis;
        int to;  // where the mouse lets go, along the axis
        int first;
        int second;
    };
    // The minimum is 30 pixels along a row and 50 down a column. Letting go at 14 would leave the
    // first child 14 - 4 = 10 pixels, and at 790 the second 796 - 790 = 6, so both are held at the
    // minimum. The free drag to 204 gives 204 - 4 = 200. The two stored lengths add up to the
    // whole container, 792 or 592, with no gap taken off.
    const std::vector<DragCase> cases = {
        {"left child dragged to 10 pixels", Axis::Horizontal, 14, 30, 762},
        {"right child dragged to 6 pixels", Axis::Horizontal, 790, 762, 30},
        {"top child dragged to 10 pixels", Axis::Vertical, 14, 50, 542},
        {"free vertical drag", Axis::Vertical, 204, 200, 392},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const DragCase& row = cases[i];
        SCOPED_TRACE(row.what);
        // Numbered names give each case its own history keys; with shared names a case would start
        // from the lengths dragged in the one before.
        const std::string first = "First" + std::to_string(i);
        const std::string second = "Second" + std::to_string(i);
        MakeSplitRoot(row.axis, first, second);
        int x = 0;
        int y = 0;
        SplitterPoint(row.axis, &x, &y);
        const bool horizontal = row.axis == Axis::Horizontal;
        Drag(x, y, horizontal ? row.to : x, horizontal ? y : row.to);
        EXPECT_EQ(StoredLength(first, row.axis), row.first);
        EXPECT_EQ(StoredLength(second, row.axis), row.second);
        // The two share what the gap between them leaves of the container.
        EXPECT_EQ(Length(row.axis, *m_first) + Length(row.axis, *m_second),
                  Length(row.axis, *m_root) - 4);

        // New widgets with the same names stand in for the next run of the program. They are made
        // with 394 by 294, so a length that differs from that must have come from the history, and
        // it is there before any SetRect.
        RestartWidgetHistory();
        auto restarted = MakeContainer(row.axis, "Root");
        Widget firstAgain(first.c_str(), restarted.get(), 394, 294);
        Widget secondAgain(second.c_str(), restarted.get(), 394, 294);
        restarted->AddChild(&firstAgain);
        restarted->AddChild(&secondAgain);
        EXPECT_EQ(Length(row.axis, firstAgain), row.first);
        EXPECT_EQ(Length(row.axis, secondAgain), row.second);
    }
}

TEST_F(StackingContainerTest, SplitterBesideAFixedChildShowsNoSizingCursorAndDoesNotMove)
{
    struct CursorCase {
        const char* what;
        bool firstResizable;
        bool secondResizable;
        int shape;
    };
    // A splitter can be dragged only if both of its neighbours are resizable; one fixed side is
    // enough to keep the arrow.
    const std::vector<CursorCase> cases = {
        {"both resizable", true, true, MouseCursorState::SizeNorthSouth},
        {"status bar below", true, false, MouseCursorState::Arrow},
        {"menu bar above", false, true, MouseCursorState::Arrow},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const CursorCase& row = cases[i];
        SCOPED_TRACE(row.what);
        const std::string upper = "Upper" + std::to_string(i);
        ContainerVertical column("Column", nullptr, 20, 20);
        Widget first(upper.c_str(), &column, 100, 100);
        Widget second("Lower", &column, 13, 13);
        first.m_resizable = row.firstResizable;
        second.m_resizable = row.secondResizable;
        column.AddChild(&first);
        column.AddChild(&second);
        SetRoot(column);
        Step();

        const int splitter = first.m_top + first.m_height + 1;
        MoveMouse(400, splitter);
        Step();
        EXPECT_EQ(m_gui->m_cursor.m_shape, row.shape);

        const int heightBefore = first.m_height;
        PressLeft(400, splitter);
        Step();
        // Moving up 40 pixels stays clear of the 50 pixel minimum in each case: even the fixed
        // first child of 100 would still have 60. A height that doesn't change is therefore due to
        // the fixed neighbour and not to the limit.
        MoveMouse(400, splitter - 40);
        Step();
        ReleaseLeft();
        Step();
        const bool draggable = row.shape != MouseCursorState::Arrow;
        EXPECT_EQ(first.m_height != heightBefore, draggable);
        // Only a drag writes a length to the history; the layout done by SetRoot and Step leaves
        // no entry.
        EXPECT_EQ(StoredLength(upper, Axis::Vertical) != kNotLaidOut, draggable);
        // The column ends with this pass of the loop, so the GUI must drop its pointer before the
        // next pass steps it again.
        m_gui->m_root = nullptr;
    }
}

// The row is nested in a column so that there is another widget below it to release the mouse
// over. With 100 pixels for that widget and a gap of 4, the row is 592 - 104 = 488 high and ends
// at 492.
TEST_F(StackingContainerTest, LettingGoOutsideTheContainerEndsTheDrag)
{
    ContainerVertical column("Column", nullptr, 20, 20);
    ContainerHorizontal row("Row", &column);
    Widget below("Below", &column, 100, 100);
    below.m_resizable = false;
    Widget left("Left", &row, 394, 20);
    Widget right("Right", &row, 394, 20);
    column.AddChild(&row);
    column.AddChild(&below);
    row.AddChild(&left);
    row.AddChild(&right);
    SetRoot(column);
    Step();

    const int splitter = left.m_left + left.m_width + 1;
    MoveMouse(splitter, 200);
    Step();
    PressLeft(splitter, 200);
    Step();
    MoveMouse(splitter - 50, 200);
    Step();
    // The pointer leaves the row with the button still down, at y = 496 + 50 = 546, so the release
    // doesn't happen over the row that started the drag.
    MoveMouse(splitter - 50, below.m_top + 50);
    Step();
    ReleaseLeft();
    Step();
    // The width the drag ended with is the base for the last check, whatever it came to.
    const int leftWidth = left.m_width;

    // Back over the middle of a child with the button up: an arrow.
    MoveMouse(left.m_left + 20, 200);
    Step();
    MoveMouse(left.m_left + 30, 200);
    Step();
    EXPECT_EQ(m_gui->m_cursor.m_shape, MouseCursorState::Arrow);
    // A press there is no splitter drag.
    PressLeft(left.m_left + 30, 200);
    Step();
    MoveMouse(left.m_left + 60, 200);
    Step();
    ReleaseLeft();
    Step();
    EXPECT_EQ(left.m_width, leftWidth);
}

// From y = 10 the menu bar takes 20 pixels, the gap 4 and the document the other 276, so it covers
// 34 to 309. The hidden child takes nothing, but can still be found by name.
TEST_F(StackingContainerTest, ChildrenAreHitFoundRemovedAndDrawnInOrder)
{
    ContainerVertical column("Column", nullptr, 20, 20);
    ProbeWidget menuBar("MenuBar", 20, 20, &column);
    ProbeWidget doc("Doc", 20, 100, &column);
    ProbeWidget hidden("Hidden", 20, 50, &column);
    menuBar.m_resizable = false;
    hidden.m_hiddenState = HiddenState::Hidden;
    column.AddChild(&menuBar);
    column.AddChild(&doc);
    column.AddChild(&hidden);
    column.SetRect(10, 10, 200, 300);

    EXPECT_EQ(column.GetWidgetAt(50, 40), &doc);
    EXPECT_EQ(column.GetWidgetAt(50, 32), &column);  // the gap under the menu bar
    // The column ends at 10 + 300 = 310, so this point lies below it.
    EXPECT_EQ(column.GetWidgetAt(50, 320), nullptr);
    EXPECT_EQ(column.GetWidgetByName("hidden"), &hidden);
    EXPECT_EQ(column.GetWidgetByName("COLUMN"), &column);

    column.Advance();
    column.Render();
    EXPECT_EQ(doc.m_advances, 1);
    EXPECT_EQ(menuBar.m_advances, 1);
    EXPECT_EQ(hidden.m_advances, 0);
    // The GuiManager draws the menu bar last, over everything else.
    EXPECT_EQ(menuBar.m_renders, 0);
    EXPECT_EQ(hidden.m_renders, 0);
    EXPECT_EQ(doc.m_renders, 1);
    // The document was drawn with the clip set to its own rectangle, so it can't paint over its
    // neighbours.
    EXPECT_EQ(std::vector<int>(doc.m_clip, doc.m_clip + 4),
              (std::vector<int>{doc.m_left, doc.m_top, doc.m_width, doc.m_height}));

    // Names match without regard to case, and an unknown name changes nothing. The children after
    // the removed one move up, so the hidden child goes from index 2 to 1.
    column.RemoveChild("doc");
    column.RemoveChild("NoSuchChild");
    EXPECT_EQ(column.NumChildren(), 2);
    EXPECT_EQ(column.GetWidgetByName("Doc"), nullptr);
    EXPECT_EQ(column.GetChild(1), &hidden);

    // Hiding a container takes its children out of hit finding too, though their own state is
    // unchanged.
    column.m_hiddenState = HiddenState::Hidden;
    EXPECT_EQ(column.GetWidgetAt(50, 40), nullptr);
}

TEST_F(StackingContainerTest, AbsurdStoredLengthsStillLayOutWithinAnInt)
{
    // The widget history is a text file anyone can edit.
    m_history->SetInt("BigHeight", 2000000000);
    // Two such heights add up to 4,000,000,000, beyond the 2,147,483,647 an int can hold. Each is
    // cut to at most 65536, so the second child starts at 65540 at the latest. The entries must be
    // stored before the widgets are made and added, because that is when the lengths are taken
    // over.
    m_history->SetInt("HugeHeight", 2000000000);
    ContainerVertical column("Column", nullptr, 20, 20);
    Widget big("Big", &column, 20, 20);
    Widget huge("Huge", &column, 20, 20);
    big.m_resizable = false;
    huge.m_resizable = false;
    column.AddChild(&big);
    column.AddChild(&huge);
    column.SetRect(0, 0, 100, 300);
    EXPECT_LE(big.m_height, 1 << 16);
    EXPECT_EQ(huge.m_top, big.m_height + 4);
}
