#include "gui/container.h"
#include "gui/menu_bar.h"
#include "gui/menu_item.h"
#include "lib/frame_rate_counter.h"
#include "lib/key_codes.h"
#include "platform/font.h"

#include "support/answered_diagnostics.h"
#include "unit/gui/main_layout_fixture.h"
#include "unit/gui/shipped_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The main window with the shipped menus and keys, the stand-in document focused.
class MenuBarTest : protected ShippedKeys, public MainLayoutFixture
{
protected:
    // ShippedKeys is the first base, so it is constructed before the layout is built and destroyed
    // after it. The bar can be looked up here because the layout base is complete by then.
    MenuBarTest() : m_bar(Find<MenuBar>("MenuBar"))
    {
        m_gui->SetFocus(m_doc);
        Step();
    }

    void Key(int code, bool down)
    {
        m_input->HandleKeyMessage(down ? KeyMessage::KeyDown : KeyMessage::KeyUp, code);
    }

    // A key pressed in one frame and released in the next.
    void Tap(int code)
    {
        Key(code, true);
        Step();
        Key(code, false);
        Step();
    }

    Menu& Titled(const char* title) { return *m_bar.FindMenu(title); }

    // The middle of the item's row in an open list.
    static std::pair<int, int> ItemPoint(const Menu& menu, const char* label)
    {
        // An item's m_y counts from the top of its list, so the list's own m_top is added to get a
        // window position.
        for (const MenuItem& item : menu.m_items) {
            if (item.m_label == label) {
                return {menu.m_titleLeft + 20,
                        menu.m_top + item.m_y + 9 + g_propFont.m_charHeight / 2};
            }
        }
        throw std::runtime_error(std::string("no item ") + label);
    }

    bool SentFromMenu() const
    {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        return std::any_of(m_doc->m_received.begin(), m_doc->m_received.end(),
                           [](const std::string& s) { return s.rfind("MenuItem:", 0) == 0; });
    }

    std::string LastReceived() const
    {
        // An empty log gives an empty string, so a comparison fails cleanly where back() would
        // have no element to read.
        return m_doc->m_received.empty() ? "" : m_doc->m_received.back();
    }

    MenuBar& m_bar;
};

TEST_F(MenuBarTest, IsTheFirstChildOfTheMainContainerOneLineHigh)
{
    auto& main = Find<Container>("MainContainer");
    EXPECT_EQ(main.GetChild(0), &m_bar);
    EXPECT_EQ(m_bar.m_height, g_propFont.m_charHeight + 1);
    EXPECT_FALSE(m_bar.m_focusable);
    EXPECT_FALSE(m_bar.m_resizable);
}

TEST_F(MenuBarTest, AltAloneThenArrowsAndEnterChooseAnItem)
{
    Key(KeyCode::Alt, true);
    Step();
    Key(KeyCode::Alt, false);
    Step();
    EXPECT_EQ(m_gui->m_focus, &m_bar);
    EXPECT_EQ(m_bar.m_openMenu, &Titled("File"));
    // Alt alone picks the first title but leaves m_active false; the first Down below sets it and
    // selects item 0.
    EXPECT_FALSE(m_bar.m_active);

    Tap(KeyCode::Left);
    EXPECT_EQ(m_bar.m_openMenu, &Titled("Help")) << "Left wraps from the first to the last";
    // The first Right wraps from Help back to File, and the second moves on to Edit.
    Tap(KeyCode::Right);
    Tap(KeyCode::Right);
    EXPECT_EQ(m_bar.m_openMenu, &Titled("Edit"));

    Tap(KeyCode::Down);
    EXPECT_TRUE(m_bar.m_active);
    EXPECT_EQ(Titled("Edit").m_selected, 0);
    Tap(KeyCode::Down);
    Tap(KeyCode::Down);
    EXPECT_EQ(Titled("Edit").m_items[static_cast<size_t>(Titled("Edit").m_selected)].m_label,
              "Cut")
        << "the separator after Redo is skipped";
    // Up steps over the separator as well, from Cut back to Redo.
    Tap(KeyCode::Up);
    Tap(KeyCode::Enter);
    EXPECT_EQ(LastReceived(), "MenuItem:Redo:");
    EXPECT_EQ(m_gui->m_focus, m_doc);
    EXPECT_EQ(m_bar.m_openMenu, nullptr);
    EXPECT_FALSE(m_bar.m_active);
}

TEST_F(MenuBarTest, AltUsedByAHotkeyDoesNotOpenTheBarWhenLetGo)
{
    // The find bar's "Match case" tick box takes Alt+C while the bar has the focus.
    SendCommandAndDiscard("test", "FindBar", "setMode", "mode=0");
    Step();
    Key(KeyCode::Alt, true);
    Step();
    Key('C', true);
    Step();
    Key('C', false);
    Key(KeyCode::Alt, false);
    Step();
    // A second frame is stepped so that a bar opening one frame late would be noticed too.
    Step();
    EXPECT_NE(m_gui->m_focus, &m_bar);
    EXPECT_EQ(m_bar.m_openMenu, nullptr);
}

TEST_F(MenuBarTest, AltWithATitleLetterOpensThatMenuAndItsLettersChooseItems)
{
    Key(KeyCode::Alt, true);
    Step();
    Key('E', true);
    Key('E', false);
    Step();
    Key(KeyCode::Alt, false);
    Step();
    EXPECT_EQ(m_bar.m_openMenu, &Titled("Edit")) << "releasing Alt keeps the menu";
    EXPECT_TRUE(m_bar.m_active);
    EXPECT_EQ(m_gui->m_focus, &m_bar);

    // What is typed after the item's letter within the same frame reaches the focus after it.
    TypeText("pxy");
    Step();
    EXPECT_EQ(LastReceived(), "MenuItem:Paste:");
    EXPECT_EQ(m_gui->m_focus, m_doc);
    EXPECT_EQ(m_bar.m_openMenu, nullptr);
    // One frame handles the item's letter and the next delivers the rest. After the first step
    // Paste is the last command received; after this one x and y follow it in typing order.
    Step();
    // Guards the size() - 2 index below, which would wrap round with fewer than two entries.
    ASSERT_GE(m_doc->m_received.size(), 2u);
    EXPECT_EQ(m_doc->m_received[m_doc->m_received.size() - 2], "KeyboardShortcutManager:insert_text:x");
    EXPECT_EQ(m_doc->m_received.back(), "KeyboardShortcutManager:insert_text:y");
}

TEST_F(MenuBarTest, AltAloneAgainClosesAndShiftOrCtrlOrEscCloses)
{
    for (const int closer : {KeyCode::Alt, KeyCode::Shift, KeyCode::Ctrl, KeyCode::Esc}) {
        SCOPED_TRACE(closer);
        Send("Test", "MenuBar", "View");
        Step();
        // Had the menu not opened, the checks after the tap would hold with nothing closed, so the
        // test stops here.
        ASSERT_EQ(m_gui->m_focus, &m_bar);
        Tap(closer);
        EXPECT_EQ(m_bar.m_openMenu, nullptr);
        EXPECT_EQ(m_gui->m_focus, m_doc);
    }
}

TEST_F(MenuBarTest, AClickElsewhereClosesWithoutSending)
{
    Send("Test", "MenuBar", "Edit");
    Step();
    const auto [x, y] = ItemPoint(Titled("Edit"), "Cut");
    MoveMouse(x, y);
    Step();
    // An item must be selected before the click elsewhere, or there would be nothing that the
    // click could wrongly send.
    ASSERT_NE(Titled("Edit").m_selected, -1);

    Click(m_doc->m_left + m_doc->m_width - 20, CentreY(*m_doc));
    EXPECT_FALSE(SentFromMenu());
    EXPECT_EQ(m_bar.m_openMenu, nullptr);
    EXPECT_EQ(m_gui->m_focus, m_doc);
}

// The press lands on the list, over the file list left of the document: it must not give the
// file list the focus (and so take the keyboard from the menu); the release chooses the item.
TEST_F(MenuBarTest, APressOnTheOpenListKeepsTheFocusAndTheReleaseChooses)
{
    // Starting from the commands page separates two results: Cut goes to the current document,
    // while the focus returns to the page that had it.
    m_gui->SetFocus(m_commands);
    Send("Test", "MenuBar", "Edit");
    Step();
    const auto [x, y] = ItemPoint(Titled("Edit"), "Cut");
    Widget* under = m_gui->GetWidgetAt(x, y);
    // The widget under the list has to be one that takes the focus, or the press below would prove
    // nothing.
    ASSERT_EQ(under, &Find<Widget>("DocViewManager"));
    ASSERT_TRUE(under->m_focusable);

    PressLeft(x, y);
    Step();
    EXPECT_EQ(m_gui->m_focus, &m_bar);
    ReleaseLeft();
    Step();
    EXPECT_EQ(LastReceived(), "MenuItem:Cut:");
    EXPECT_EQ(m_gui->m_focus, m_commands);
}

TEST_F(MenuBarTest, TheFrameRateIsDrawnAtTheRightEnd)
{
    auto region = [this] {
        std::vector<uint32_t> pixels;
        for (int y = m_bar.m_top; y < m_bar.m_top + m_bar.m_height; ++y) {
            // Takes the last 41 columns of the 800 pixel wide window, x from 759 to 799, over the
            // bar's full height.
            for (int x = 800 - 41; x < 800; ++x) {
                pixels.push_back(Pixel(x, y));
            }
        }
        return pixels;
    };
    g_frameRate.m_fps = 12;
    Step(0.3, true);
    const auto twelve = region();
    g_frameRate.m_fps = 98;
    Step(0.3, true);
    EXPECT_NE(region(), twelve);
    const uint32_t text = Value(GuiColour::TextFrame);
    // Differing pixels alone could come from anything drawn there; finding the text colour shows
    // that text was.
    EXPECT_NE(std::find(twelve.begin(), twelve.end(), text), twelve.end());
    g_frameRate.m_fps = 0;
}

TEST_F(MenuBarTest, AContextMenuOpensAtItsPointAndSendsTheChosenItem)
{
    Menu menu("DocView Context Menu", m_doc);
    menu.AddItem("Copy", "CurrentDoc", "Copy", nullptr, 0);
    menu.AddSeparator();
    menu.AddItem("Paste", "CurrentDoc", "Paste", "as-is", 0);

    OpenContextMenuAt(menu, 200, 150);
    Step();
    EXPECT_EQ(menu.m_titleLeft, 200);
    EXPECT_EQ(menu.m_top, 150);
    EXPECT_EQ(m_gui->m_focus, &m_bar);
    // AddItem was given no shortcut text, so the menu has found it by itself once shown.
    EXPECT_EQ(menu.m_items[0].m_shortcutText, "Ctrl+C");
    // One Down reaches Paste, so Copy is already selected when the menu opens and the separator is
    // skipped.
    Tap(KeyCode::Down);
    Tap(KeyCode::Enter);
    EXPECT_EQ(LastReceived(), "MenuItem:Paste:as-is");
    EXPECT_EQ(m_bar.m_contextMenu, nullptr);
    EXPECT_EQ(m_gui->m_focus, m_doc);

    OpenContextMenuAt(menu, 200, 150);
    Step();
    Click(600, 300);
    EXPECT_EQ(m_bar.m_contextMenu, nullptr);
    EXPECT_EQ(LastReceived(), "MenuItem:Paste:as-is");

    OpenContextMenuAt(menu, 200, 150);
    Step();
    Tap(27);
    EXPECT_EQ(m_bar.m_contextMenu, nullptr);
    EXPECT_EQ(m_gui->m_focus, m_doc);
}

TEST_F(MenuBarTest, AContextMenuThatGoesWhileShownIsForgotten)
{
    {
        // The menu lives in an inner scope so that it is destroyed while still shown; the bar
        // holds only a pointer to it and must drop that.
        Menu menu("ResultsView Context Menu", m_doc);
        menu.AddItem("Copy", "CurrentDoc", "Copy");
        OpenContextMenuAt(menu, 100, 100);
        Step(0.3, true);
    }
    EXPECT_EQ(m_bar.m_contextMenu, nullptr);
    // This point lay within the list opened at (100, 100), so a bar that kept the pointer would
    // read the destroyed menu while handling the mouse or drawing.
    MoveMouse(110, 115);
    Step(0.3, true);
}

TEST_F(MenuBarTest, GreyedItemsCannotBeChosenAndARelabelledItemAnswersToItsShownHotkey)
{
    // Cut greyed; "Select All" shown as "Drop All" with the D as its hotkey.
    g_menuItemStateRules = [](const MenuItem& item) -> std::optional<MenuItemState> {
        // A rule answers with whether the item is enabled, the label to show and the hotkey's
        // index in that label; nullopt leaves the item as it is.
        if (item.m_label == "Cut") {
            return MenuItemState{false, item.m_label, item.m_hotkeyIndex};
        }
        if (item.m_label == "Select All") {
            return MenuItemState{true, "Drop All", 0};
        }
        return std::nullopt;
    };
    Menu& edit = Titled("Edit");

    Key(KeyCode::Alt, true);
    Step();
    Key('E', true);
    Key('E', false);
    Step();
    Key(KeyCode::Alt, false);
    Step();
    TypeText("t");
    Step();
    EXPECT_FALSE(SentFromMenu()) << "Cut's hotkey chose a greyed item";
    // From the first item, one Down goes to Redo and the next passes both the separator and Cut.
    // The refused hotkey has left the menu open, or these keys would not reach it.
    Tap(KeyCode::Down);
    Tap(KeyCode::Down);
    EXPECT_EQ(edit.m_items[static_cast<size_t>(edit.m_selected)].m_label, "Copy")
        << "the greyed Cut is stepped over";
    const auto [cutX, cutY] = ItemPoint(edit, "Cut");
    Click(cutX, cutY);
    EXPECT_FALSE(SentFromMenu()) << "a click chose a greyed item";

    TypeText("s");
    Step();
    EXPECT_FALSE(SentFromMenu()) << "the hotkey of the label no longer shown";
    TypeText("d");
    Step();
    // Relabelling changes the shown text and its hotkey only: the item still sends SelectAll.
    EXPECT_EQ(LastReceived(), "MenuItem:SelectAll:");
    // The rules are global and would otherwise stay in force for later tests in the same process.
    g_menuItemStateRules = nullptr;
}

TEST_F(MenuBarTest, WithoutRecentFilesTheFileMenuEndsWithExit)
{
    const Menu& file = Titled("File");
    ASSERT_FALSE(file.m_items.empty());
    // Exit being the very last item also rules out a separator left over from an empty list of
    // recent files.
    EXPECT_EQ(file.m_items.back().m_label, "Exit");
}

}  // namespace

// A title's first letter is underlined whole, however many bytes it takes.
TEST_F(MenuBarTest, TheUnderlineUnderATitlesFirstLetterSpansTheWholeCharacter)
{
    Menu& menu = *m_bar.m_menus.front();
    const std::string kept = menu.m_title;
    // The literal is split because "d" is a hex digit, which the \x89 escape would otherwise
    // swallow. The first letter takes two bytes, hence the length of 2 passed to GetTextWidth.
    menu.m_title = "\xC3\x89" "dition";  // capital e-acute
    Step(0.3, true);
    const int width = g_propFont.GetTextWidth("\xC3\x89", 2);
    const int y = g_propFont.m_charHeight + 2;
    const uint32_t line = Value(GuiColour::TextFrame);
    // The line must cover titleLeft to titleLeft + width - 1: both ends are checked, then the
    // first pixel beyond, so a line too short or too long fails.
    EXPECT_EQ(Pixel(menu.m_titleLeft, y), line);
    EXPECT_EQ(Pixel(menu.m_titleLeft + width - 1, y), line);
    EXPECT_NE(Pixel(menu.m_titleLeft + width, y), line);
    menu.m_title = kept;
}
