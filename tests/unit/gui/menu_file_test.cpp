/*
 * Turns small menu definition files into the menus of a MenuBar and checks what comes out: items,
 * warnings, hotkey letters, shortcut texts, recent files, layout and the shipped data. A test
 * writes its definitions to a temporary folder, loads them while the message dialogs are answered
 * for it, and then looks at the bar's fields and at the dialogs that were shown. Loading binds an
 * Alt key for a menu title through g_keyboardShortcutManager, so the fixture points that global at
 * its own manager before a test runs and clears it afterwards. Where shortcut texts matter, the
 * key file is loaded before the menus.
 */
#include "config/keyboard_shortcut_manager.h"
#include "gui/menu_bar.h"
#include "gui/menu_file_reader.h"
#include "gui/recent_files_source.h"
#include "platform/font.h"

#include "support/answered_diagnostics.h"
#include "support/gui_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Ends the text of the dialogs for a menu file that cannot be opened and for a missing menu bar;
// the warnings about bad lines do not carry it.
constexpr char kQuitQuestion[] = "\nDo you want to quit?";

// Binary mode keeps the line ends as they are on disk, so a comparison is byte for byte. A file
// that cannot be opened gives an empty string.
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// This file is tests/unit/gui/menu_file_test.cpp.
std::string ShippedFile(const char* name)
{
    // The four steps up drop the file name, then gui, unit and tests, which leaves the project's
    // root. Moving this file to another depth means changing their number.
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return (root / "data" / name).string();
}

// A menu bar outside any layout, with its own key bindings, reading files written to a
// temporary folder.
class MenuFileTest : public GuiFixture
{
protected:
    MenuFileTest()
    {
        // Must be in place before the first load, which binds the titles' Alt keys through this
        // global.
        g_keyboardShortcutManager = &m_keys;
        // LoadMenus creates this file when it is missing, so the path has to lie in the test's own
        // folder.
        m_bar.m_userFilePath = m_folder.Path() + "/user_menus_config.txt";
    }

    ~MenuFileTest() override
    {
        // Runs before the members are destroyed, so the global does not outlast m_keys.
        g_keyboardShortcutManager = nullptr;
        // Undoes what the recent files test sets, so that a later test's File menu gets no extra
        // items.
        g_recentFilePaths = nullptr;
    }

    // A second call with the same name replaces the earlier file.
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = m_folder.Path() + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Returns the dialogs the load brought up, empty for a load without complaint. Repeated calls
    // add to the same m_bar; they do not start it afresh.
    std::vector<ShownDiagnostic> Load(const std::string& text)
    {
        const std::string path = Write("menus.txt", text);
        return AnsweringDialogs([&] { LoadMenuFile(m_bar, path.c_str()); });
    }

    // Throws for an unknown title, so the test fails with that title in its message and callers
    // can use the reference unchecked.
    Menu& MenuTitled(const char* title)
    {
        Menu* menu = m_bar.FindMenu(title);
        if (!menu) {
            throw std::runtime_error(std::string("no menu ") + title);
        }
        return *menu;
    }

    // Declared before m_bar and so destroyed after it: the bar does not outlive the manager that
    // holds its bindings.
    KeyboardShortcutManager m_keys;
    MenuBar m_bar{nullptr};
};

TEST_F(MenuFileTest, ReadsMenusItemsAndTheirParts)
{
    const auto shown = Load(
        "# comment line\n"
        "\n"
        "menu=File label=\"Save As...\" key=5 object=DocViewManager command=SaveAs\n"
        "MENU=file LABEL=Separator\n"
        "menu=File label=Recent object=DocViewManager command=Open \"/a b/c.txt\"\n"
        "menu=Empty\n"
        "menu=File   # a line with only a menu adds nothing to it\n");
    EXPECT_TRUE(shown.empty());

    ASSERT_EQ(m_bar.m_menus.size(), 2u);
    // The title keeps the spelling of the line that first named it, although a later line writes
    // it as "file".
    EXPECT_EQ(m_bar.m_menus[0]->m_title, "File");
    EXPECT_EQ(m_bar.m_menus[1]->m_title, "Empty");
    EXPECT_TRUE(m_bar.m_menus[1]->m_items.empty());

    const auto& items = MenuTitled("file").m_items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_label, "Save As...");
    // Indexes count from 0 and include the space: in "Save As..." 5 is the "A".
    EXPECT_EQ(items[0].m_hotkeyIndex, 5);
    EXPECT_EQ(items[0].m_object, "DocViewManager");
    EXPECT_EQ(items[0].m_command, "SaveAs");
    EXPECT_FALSE(items[0].m_arguments);
    // The label Separator is not kept as text: it makes an item with an empty label and no
    // command.
    EXPECT_EQ(items[1].m_label, "");
    EXPECT_FALSE(items[1].HasCommand());
    // A quoted argument keeps its quotes, as the reader delivers them.
    EXPECT_EQ(items[2].m_arguments, "\"/a b/c.txt\"");

    // Every title got its Alt binding to the menu bar.
    const KeyboardShortcut* binding = m_keys.FindBinding("MenuBar", "Empty", nullptr);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->m_key, 'E');
    EXPECT_EQ(binding->m_modifiers, KeyModifier::Alt);
    EXPECT_TRUE(binding->IsGlobal());
}

// A bad line is named in a warning with its file and line and adds no item; the good line
// after it is read as usual.
TEST_F(MenuFileTest, EachMalformedLineIsNamedWithFileAndLineAndAddsNoItem)
{
    // A named variable because the case below holds only a pointer into it, which must stay valid
    // through the loop.
    const std::string longLine =
        "menu=M label=Save object=o command=c " + std::string(70000, 'x');
    // For the label "Save" the valid key indexes are 0 to 3, so 4 is the first one past the end;
    // -2 and 99 lie further out on either side.
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"menu=M key=1 label=Save object=o command=c", "MenuItem key must be defined after label"},
        {"menu=M label=Save key=4 object=o command=c",
         "MenuItem key character must be a valid index into the label"},
        {"menu=M label=Save key=-2 object=o command=c",
         "MenuItem key character must be a valid index into the label"},
        {"menu=M label=Save key=99 object=o command=c",
         "MenuItem key character must be a valid index into the label"},
        {"menu=M label=Save object=o command=c one two", "Bad menu definition - too many arguments"},
        {"label=Save object=o command=c",
         "MenuItem specified without stating which menu it belongs to"},
        {longLine.c_str(), "Bad menu definition - line too long"},
    };
    const std::string path = m_folder.Path() + "/menus.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line).substr(0, 60));
        // Each bar binds Alt and its titles' letters, which a second bar would clash with.
        KeyboardShortcutManager keys;
        g_keyboardShortcutManager = &keys;
        MenuBar bar(nullptr);
        const std::string written =
            Write("menus.txt", std::string("# first\n\n") + c.line + "\nmenu=M label=Good\n");
        const auto shown = AnsweringDialogs([&] { LoadMenuFile(bar, written.c_str()); });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Warning");
        EXPECT_EQ(shown[0].text, std::string(c.problem) + "\nIn file '" + path + "'\nAt line 3\n");
        const Menu* menu = bar.FindMenu("M");
        ASSERT_NE(menu, nullptr);
        // The bad line and the good one name the same menu, apart from the case without a menu, so
        // a size of one shows that nothing of the bad line was kept.
        ASSERT_EQ(menu->m_items.size(), 1u);
        EXPECT_EQ(menu->m_items[0].m_label, "Good");
        // Put back before the local manager goes out of scope at the end of this pass.
        g_keyboardShortcutManager = &m_keys;
    }

    const std::string missing = m_folder.Path() + "/none.txt";
    const auto shown =
        AnsweringDialogs([&] { LoadMenuFile(m_bar, missing.c_str()); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Couldn't open '" + missing + "'" + kQuitQuestion);
}

TEST_F(MenuFileTest, ManyBadLinesGiveOneWarning)
{
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "label=Orphan object=o command=c\n";
    }
    const auto shown = Load(text);
    ASSERT_EQ(shown.size(), 1u);
    // The details stop at the third bad line and the rest are counted: 100 - 3 = 97.
    EXPECT_NE(shown[0].text.find("At line 3\n... and 97 more.\n"), std::string::npos);
}

TEST_F(MenuFileTest, LaterItemWithTheSameHotkeyLetterLosesIt)
{
    Load("menu=M label=Save key=0 object=o command=save\n"
         "menu=M label=Resize key=2 object=o command=resize\n"
         "menu=N label=Size key=0 object=o command=size\n");
    Menu& menu = MenuTitled("M");
    // Index 2 of "Resize" is an "s", which clashes with the "S" of "Save" because letters compare
    // ignoring case. The item stays in the menu, with -1 for no hotkey.
    EXPECT_EQ(menu.m_items[1].m_hotkeyIndex, -1);
    ASSERT_NE(menu.FindItemByHotkey('S'), nullptr);
    EXPECT_EQ(menu.FindItemByHotkey('s')->m_command, "save");
    // Another menu may use the same letter.
    EXPECT_EQ(MenuTitled("N").m_items[0].m_hotkeyIndex, 0);
}

TEST_F(MenuFileTest, ItemsShowTheKeyBoundToTheSameCommandAndArguments)
{
    const std::string keys = Write("keys.txt",
                                   "key=Ctrl+Shift+S object=Doc command=SaveAll\n"
                                   "key=Alt+F4 object=Gui command=Exit\n"
                                   "key=F2 object=Doc command=Mark 1\n");
    AnsweringDialogs([&] { m_keys.LoadFile(keys.c_str()); });
    struct Case {
        const char* line;
        const char* shown;  // null for none
    };
    // Object and command match ignoring case, as the first line shows. The arguments must agree as
    // well: a binding for "Mark 1" serves neither "Mark 2" nor a plain "Mark".
    const Case cases[] = {
        {"menu=M label=a object=doc command=saveall", "Ctrl+Shift+S"},
        {"menu=M label=b object=Gui command=Exit", "Alt+F4"},
        {"menu=M label=c object=Doc command=Mark 1", "F2"},
        {"menu=M label=d object=Doc command=Mark 2", nullptr},
        {"menu=M label=e object=Doc command=Mark", nullptr},
        {"menu=M label=f object=Other command=SaveAll", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Load(std::string(c.line) + "\n");
        // The cases all add to the one menu M, so the item just loaded is the last.
        const MenuItem& item = MenuTitled("M").m_items.back();
        if (c.shown) {
            EXPECT_EQ(item.m_shortcutText, c.shown);
        } else {
            EXPECT_FALSE(item.m_shortcutText);
        }
    }
    const int widest = g_propFont.GetTextWidth("Ctrl+Shift+S", 12);
    // The width is that of the widest shortcut in the menu; the narrower ones loaded after it, and
    // the items without one, do not shrink it.
    EXPECT_EQ(MenuTitled("M").m_shortcutWidth, widest);
}

TEST_F(MenuFileTest, MissingUserFileIsCreatedAndAnExistingOneIsRead)
{
    const std::string standard = Write("standard.txt", "menu=File label=New object=o command=new\n");
    EXPECT_TRUE(AnsweringDialogs([&] { m_bar.LoadMenus(standard.c_str()); }).empty());
    EXPECT_EQ(ReadWhole(m_bar.m_userFilePath),
              "# This file can be used to define extra menus and menu items. It is read\n"
              "# after the main config_menus.txt file in the Scrivlet's data directory and\n"
              "# can only add to it: a standard menu or item cannot be removed here. For\n"
              "# examples of how to define menu items, see that file.\n");

    MenuBar again(nullptr);
    again.m_userFilePath = Write("user.txt", "menu=Mine label=Run object=o command=run\n");
    // This bar shares m_keys with the first, which has already bound a key for the title File.
    // Dialogs that come of it are answered and left unchecked.
    AnsweringDialogs([&] { again.LoadMenus(standard.c_str()); });
    ASSERT_NE(again.FindMenu("Mine"), nullptr);
    EXPECT_EQ(again.FindMenu("Mine")->m_items.size(), 1u);
}

TEST_F(MenuFileTest, RecentFilesEndTheFileMenuAfterASeparator)
{
    // Set before LoadMenus, which adds the recent files as it builds the menus.
    g_recentFilePaths = [] {
        return std::vector<std::string>{"/work/src/main.cpp", "notes.txt"};
    };
    const std::string standard = Write("standard.txt", "menu=File label=New object=o command=new\n");
    AnsweringDialogs([&] { m_bar.LoadMenus(standard.c_str()); });
    const auto& items = MenuTitled("File").m_items;
    // "New" from the file, the separator and two recent files.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[1].HasCommand());
    // The label is the last part of the path, while the argument below keeps the whole path for
    // the command.
    EXPECT_EQ(items[2].m_label, "main.cpp");
    EXPECT_EQ(items[2].m_object, "DocViewManager");
    EXPECT_EQ(items[2].m_command, "Open");
    EXPECT_EQ(items[2].m_arguments, "/work/src/main.cpp");
    EXPECT_EQ(items[3].m_label, "notes.txt");
}

TEST_F(MenuFileTest, LayoutPlacesTitlesAndItems)
{
    Load("menu=File label=Open object=o command=open\n"
         "menu=File label=separator\n"
         "menu=File label=Exit object=o command=exit\n"
         "menu=Edit label=Undo object=o command=undo\n");
    m_bar.LayoutMenus();
    // Taken from the font, so the expected positions follow its size.
    const int line = g_propFont.m_charHeight;
    Menu& file = MenuTitled("File");
    Menu& edit = MenuTitled("Edit");
    EXPECT_EQ(file.m_titleLeft, 10);
    EXPECT_EQ(file.m_titleRight, 10 + g_propFont.GetTextWidth("File", 4));
    EXPECT_EQ(edit.m_titleLeft, file.m_titleRight + 18);
    EXPECT_EQ(file.m_top, line + 7);
    EXPECT_EQ(file.m_items[1].m_y, line + 4);
    // A separator takes half an item's height. With a line height of 12, an item takes 16 and the
    // separator 8, so "Exit" lies at 24 and the menu is 24 + 12 + 9 = 45 high.
    EXPECT_EQ(file.m_items[2].m_y, line + 4 + (line + 4) / 2);
    EXPECT_EQ(file.m_height, file.m_items[2].m_y + line + 9);
    EXPECT_EQ(file.m_width, g_propFont.GetTextWidth("Open", 4) + 30);
}

TEST_F(MenuFileTest, ContextMenuWithoutAMenuBarInTheTreeIsReportedAndNotShown)
{
    Menu menu("DocView Context Menu", nullptr);
    menu.AddItem("Copy", "CurrentDoc", "Copy");
    const auto shown = AnsweringDialogs([&] { OpenContextMenuAt(menu, 10, 10); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, std::string("Menu bar does not exist") + kQuitQuestion);
    // The fixture's bar exists but is not in the widget tree, so it must not have been picked up.
    EXPECT_EQ(m_bar.m_contextMenu, nullptr);
}

// The shipped menus load without a complaint beside the shipped keys, no item of theirs loses
// its hotkey letter to another, and the items show the keys bound to their commands.
TEST_F(MenuFileTest, ShippedMenusLoadCleanlyBesideTheShippedKeys)
{
    // The keys go in first, so the titles' Alt bindings meet them while the menus load. Dialogs
    // from this step are not checked here; those of the menu load are.
    AnsweringDialogs([&] { m_keys.LoadFile(ShippedFile("config_keys.txt").c_str()); });
    const auto shown =
        AnsweringDialogs([&] { m_bar.LoadMenus(ShippedFile("config_menus.txt").c_str()); });
    for (const auto& message : shown) {
        ADD_FAILURE() << message.text;
    }
    for (const char* title : {"File", "Edit", "Search", "View", "Tools", "Help"}) {
        SCOPED_TRACE(title);
        const Menu& menu = MenuTitled(title);
        for (const MenuItem& item : menu.m_items) {
            // Separators have no command and need no letter.
            if (item.HasCommand()) {
                EXPECT_TRUE(item.HotkeyLetter() != '\0') << item.m_label;
            }
        }
    }
    struct Shown {
        const char* menu;
        const char* label;
        const char* key;
    };
    const Shown cases[] = {
        {"File", "Save", "Ctrl+S"},          {"File", "Exit", "Alt+F4"},
        {"Edit", "Undo", "Ctrl+Z"},          {"Edit", "Indent Block", "Tab"},
        {"Search", "Next Bookmark", "F2"},   {"View", "Focus Left", "Alt+Left"},
        {"View", "Next Document", "Ctrl+Tab"},
        {"Tools", "Record Macro", "Ctrl+Shift+R"}, {"Help", "About", "F1"},
    };
    for (const Shown& c : cases) {
        const MenuItem* found = nullptr;
        for (const MenuItem& item : MenuTitled(c.menu).m_items) {
            // The search runs to the end of the menu, so of two items with the same label the last
            // one counts.
            found = item.m_label == c.label ? &item : found;
        }
        ASSERT_NE(found, nullptr) << c.label;
        EXPECT_EQ(found->m_shortcutText, c.key) << c.label;
    }
}

}  // namespace
