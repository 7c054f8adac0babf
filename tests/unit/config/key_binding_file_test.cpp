/*
 * Feeds binding-file text through KeyboardShortcutManager::LoadFile and checks both the bindings
 * that result and the message boxes raised on the way. The fixture writes each text to a fresh
 * file, loads it while AnsweringDialogs collects the boxes, and the tests then read m_bindings.
 * One manager serves a whole test, so bindings from successive loads pile up and a new one is
 * found at the size noted before the load. The last test leaves the fixture and reads the
 * project's own config_keys.txt.
 */
#include "config/keyboard_shortcut_manager.h"
#include "lib/key_codes.h"
#include "support/answered_diagnostics.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The tail of a fatal assertion's box; the Warning boxes checked above and below end without it.
constexpr char kQuitQuestion[] = "\nDo you want to quit?";

class KeyBindingFileTest : public testing::Test
{
protected:
    // Returns the path of a new file, keys0.txt, keys1.txt and so on, so no load reuses an earlier
    // file. Binary mode keeps \r\n as the test spelled it, and the temporary stream closes at the
    // end of its statement, so the text is on disk before the path is used.
    std::string Write(const std::string& text)
    {
        const std::string path = m_folder.Path() + "/keys" + std::to_string(m_written++) + ".txt";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Loads the text as a binding file, answering every assertion No (go on); the boxes shown.
    std::vector<ShownDiagnostic> Load(const std::string& text)
    {
        // Kept in a member because the expected warnings quote the file's path.
        m_path = Write(text);
        return AnsweringDialogs([&] { m_keys.LoadFile(m_path.c_str()); });
    }

    // Dereferences without a check, so a test must first assert that the index is below
    // m_bindings.Size().
    const KeyboardShortcut& Binding(int index) { return *m_keys.m_bindings.GetData(index); }

    TemporaryFolder m_folder;
    KeyboardShortcutManager m_keys;
    std::string m_path;
    int m_written = 0;
};

}  // namespace

TEST_F(KeyBindingFileTest, EveryTokenOfALineIsRead)
{
    // The expected outcome of one line. Modifiers are a sum of Shift 1, Alt 2 and Ctrl 4, so
    // Ctrl+Shift is 5 in whichever order it is typed; flags add upEvent 1 and passthrough 2.
    struct Row {
        const char* line;
        int key;
        int modifiers;
        int flags;
        const char* object;
        const char* command;
        // Unset means the line gave no argument, which is not the same as an empty one.
        std::optional<std::string> arguments;
        const char* focus;
    };
    // The rows fix several rules: the name=value parts come in any order and ignore case, commas,
    // colons and tabs separate them as spaces do, and a missing focus takes the object's name.
    // Quotes around an object are dropped but stay in an argument. A part such as select=true,
    // whose name is not one of the reader's own, becomes the argument whole, and two flags parts
    // add up to 3.
    const Row rows[] = {
        {"key=S object=CurrentDoc command=Save", 'S', 0, 0, "CurrentDoc", "Save", {}, "CurrentDoc"},
        {"key=Ctrl+Shift+S object=O command=C", 'S', 5, 0, "O", "C", {}, "O"},
        {"key=Shift+Ctrl+Alt+Del object=O command=C", KeyCode::Delete, 7, 0, "O", "C", {}, "O"},
        {"KEY=alt+pgdn OBJECT=O Command=C", KeyCode::PageDown, 2, 0, "O", "C", {}, "O"},
        {"key=F1 object=O command=C", KeyCode::F(1), 0, 0, "O", "C", {}, "O"},
        {"key=F10 object=O command=C", KeyCode::F(10), 0, 0, "O", "C", {}, "O"},
        {"key=F12 object=O command=C", KeyCode::F(12), 0, 0, "O", "C", {}, "O"},
        {"key=Shift+f5 object=O command=C", KeyCode::F(5), 1, 0, "O", "C", {}, "O"},
        {"key=f object=O command=C", 'F', 0, 0, "O", "C", {}, "O"},
        {"key=tab object=O command=C", KeyCode::Tab, 0, 0, "O", "C", {}, "O"},
        {"key=Ctrl+TAB object=O command=C", KeyCode::Tab, 4, 0, "O", "C", {}, "O"},
        {"key=Keypad5 object=O command=C", KeyCode::Keypad(5), 0, 0, "O", "C", {}, "O"},
        {"key=unnamed222 object=O command=C", 222, 0, 0, "O", "C", {}, "O"},
        {"command=C focus=global object=O key=Up", KeyCode::Up, 0, 0, "O", "C", {}, "global"},
        {"key=Left object=CurrentDoc command=CursorLeft select=true focus=DocView",
         KeyCode::Left, 0, 0, "CurrentDoc", "CursorLeft", "select=true", "DocView"},
        {"key=A object=\"Find Bar\" command=Go", 'A', 0, 0, "Find Bar", "Go", {}, "Find Bar"},
        {"key=A,object=O:command=C\t\"quoted: argument\"", 'A', 0, 0, "O", "C",
         "\"quoted: argument\"", "O"},
        {"key=Ctrl object=O command=C flags=upEvent", KeyCode::Ctrl, 0, 1, "O", "C", {}, "O"},
        {"key=A object=O command=C FLAGS=passthrough flags=UPEVENT", 'A', 0, 3, "O", "C", {}, "O"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // The manager is shared by the rows, so the new binding's index is the size before the
        // load: 0 for the first row, 1 for the second.
        const int before = m_keys.m_bindings.Size();
        EXPECT_TRUE(Load(std::string(row.line) + "\n").empty());
        // Must stop the test on failure, since Binding(before) would otherwise read an entry that
        // is not there.
        ASSERT_EQ(m_keys.m_bindings.Size(), before + 1);
        const KeyboardShortcut& binding = Binding(before);
        EXPECT_EQ(binding.m_key, row.key);
        EXPECT_EQ(binding.m_modifiers, row.modifiers);
        EXPECT_EQ(binding.m_flags, row.flags);
        EXPECT_EQ(binding.m_object, row.object);
        EXPECT_EQ(binding.m_command, row.command);
        EXPECT_EQ(binding.m_arguments, row.arguments);
        EXPECT_EQ(binding.m_focus, row.focus);
    }
}

// Punctuation key names have no letters or digits to step over; the whole name is taken, so the
// reader moves on instead of looking the same name up for ever.
TEST_F(KeyBindingFileTest, APunctuationKeyNameIsReadWholeAndTheLineEnds)
{
    // The "=" row makes the line start with "key==", so the second equals sign has to be taken as
    // the key's name and not as another separator.
    const struct {
        const char* spec;
        int key;
    } rows[] = {{"Ctrl+/", 191}, {"=", 187}, {"Shift+[", 219}, {"\\", 220}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.spec);
        const int before = m_keys.m_bindings.Size();
        // Object and command follow the key on purpose: if the name were cut short or read too
        // far, they would not parse and a box would appear.
        EXPECT_TRUE(Load(std::string("key=") + row.spec + " object=O command=C\n").empty());
        ASSERT_EQ(m_keys.m_bindings.Size(), before + 1);
        EXPECT_EQ(Binding(before).m_key, row.key);
    }
}

TEST_F(KeyBindingFileTest, CommentsAndEmptyLinesArePassedOverAndTheLastLineNeedsNoBreak)
{
    // Seven lines yield two bindings. The line of two commas counts as empty because commas only
    // separate, the comment after First does not turn into an argument, and the final line ends at
    // the end of the file.
    const auto shown = Load("# Standard bindings\n"
                            "\n"
                            "   \t  # indented comment\n"
                            "key=A object=O command=First   # trailing comment\r\n"
                            "\r\n"
                            ",,\n"
                            "key=B object=O command=Second");
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(m_keys.m_bindings.Size(), 2);
    EXPECT_EQ(Binding(0).m_command, "First");
    EXPECT_EQ(Binding(1).m_command, "Second");
}

TEST_F(KeyBindingFileTest, EachBadLineIsNamedWithItsFileAndLineAndAddsNoBinding)
{
    // The line number counts from 1 and includes comments and empty lines, so a bad third line
    // after "# two lines" and a blank is reported as 3.
    struct Row {
        const char* text;
        const char* problem;
        int line;
    };
    // The line opens with a complete, valid binding, which shows that an overlong line is refused
    // whole and not bound from its first part. The string must outlive the table, which holds a
    // pointer into it.
    const std::string longLine = "key=A object=O command=C " + std::string(70000, 'x') + "\n";
    // "Ctrl+" fails because a plus sign must be followed by a key, although Ctrl by itself is a
    // valid key. The \v rows give a value that starts with a vertical tab, which is refused as a
    // missing value would be. A binding takes one argument, so "one two" is too many.
    const Row rows[] = {
        {"key=Foo object=O command=C\n", "invalid key spec", 1},
        {"# two lines\n\nobject=O command=C\n", "invalid key spec", 3},
        {"key=Ctrl+ object=O command=C\n", "invalid key spec", 1},
        {"key=A command=C\n", "invalid object spec", 1},
        {"key=A object=O\n", "invalid command spec", 1},
        {"key=A object=\vO command=C\n", "invalid object spec", 1},
        {"key=A object=O command=\vC\n", "invalid command spec", 1},
        {"key=A object=O command=C flags=\vupEvent\n", "invalid flags spec", 1},
        {"\nkey=A object=O command=C flags=sideways\n", "unrecognized flag", 2},
        {"key=A object=O command=C one two\n", "too many arguments", 1},
        {longLine.c_str(), "line too long", 1},
    };
    for (const Row& row : rows) {
        // Cut to 60 characters so that a failure in the 70,000-character row does not flood the
        // output.
        SCOPED_TRACE(std::string(row.text).substr(0, 60));
        const auto shown = Load(row.text);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Warning");
        EXPECT_EQ(shown[0].text, std::string("Keyboard shortcut - ") + row.problem +
                                     "\nIn file '" + m_path + "'\nAt line " +
                                     std::to_string(row.line) + "\n");
        // Compared with 0 and not with an earlier size: the rows share one manager, so a binding
        // slipped in by one bad line would fail the rows after it too.
        EXPECT_EQ(m_keys.m_bindings.Size(), 0);
    }
}

// Bad lines are passed over: every good line before and after them binds, and the file gives
// one warning naming its first bad lines, however many there are.
TEST_F(KeyBindingFileTest, BadLinesGiveOneWarningAndEveryGoodLineStillBinds)
{
    std::string text = "key=A object=O command=Before\n";
    for (int i = 0; i < 200; ++i) {
        text += "key=Nonsense object=O command=Bad\n";
    }
    text += "key=B object=O command=After\n";
    const auto shown = Load(text);
    ASSERT_EQ(shown.size(), 1u);
    const std::string where = "\nIn file '" + m_path + "'\nAt line ";
    EXPECT_EQ(shown[0].text, "Keyboard shortcut - invalid key spec" + where + "2\n" +
                                 "Keyboard shortcut - invalid key spec" + where + "3\n" +
                                 "Keyboard shortcut - invalid key spec" + where + "4\n" +
                                 "... and 197 more.\n");
    ASSERT_EQ(m_keys.m_bindings.Size(), 2);
    EXPECT_EQ(Binding(0).m_command, "Before");
    EXPECT_EQ(Binding(1).m_command, "After");
}

TEST_F(KeyBindingFileTest, AMissingFileIsAFatalAssertionAndAddsNothing)
{
    // Never written, so opening it fails; LoadFile is called directly because Load would create
    // the file.
    const std::string path = m_folder.Path() + "/absent.txt";
    const auto shown = AnsweringDialogs([&] { m_keys.LoadFile(path.c_str()); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Couldn't open '" + path + "'" + kQuitQuestion);
    EXPECT_EQ(m_keys.m_bindings.Size(), 0);
}

// The shipped bindings load without a complaint, and none of them shadows another: added one
// by one at run time, none raises the clash warning.
TEST(ShippedKeyBindings, LoadCleanlyAndNeverClash)
{
    // This file is tests/unit/config/key_binding_file_test.cpp.
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    // The root is four parents up from this source: config, unit, tests, then the folder that
    // holds data. Moving this source to another depth means changing the number of steps.
    const std::string path = (root / "data" / "config_keys.txt").string();

    KeyboardShortcutManager loaded;
    EXPECT_TRUE(AnsweringDialogs([&] { loaded.LoadFile(path.c_str()); }).empty());
    // Without this an empty result would let the clash check below pass with nothing to compare.
    ASSERT_GT(loaded.m_bindings.Size(), 0);

    KeyboardShortcutManager added;
    // Each binding is copied, since AddBinding takes ownership of what it is given while loaded
    // must keep its own for the lookups further down. AddBinding compares the newcomer with those
    // already added, so going through the list in order covers each pair once.
    const auto warnings = AnsweringDialogs([&] {
        for (int i = 0; i < loaded.m_bindings.Size(); ++i) {
            added.AddBinding(std::make_unique<KeyboardShortcut>(*loaded.m_bindings.GetData(i)));
        }
    });
    // ADD_FAILURE does not stop the test, so one run reports all the clashes.
    for (const auto& warning : warnings) {
        ADD_FAILURE() << warning.text;
    }

    // The keys a user reaches for first.
    const struct {
        const char* object;
        const char* command;
        const char* arguments;
        int key;
        int modifiers;
    } expected[] = {
        {"DocViewManager", "Save", nullptr, 'S', KeyModifier::Ctrl},
        {"CurrentDoc", "Undo", nullptr, 'Z', KeyModifier::Ctrl},
        {"CurrentDoc", "CursorLeft", "select=true", KeyCode::Left, KeyModifier::Shift},
        {"CurrentDoc", "ToggleCommentLines", nullptr, KeyCode::Slash, KeyModifier::Ctrl},
        {"GuiManager", "Exit", nullptr, KeyCode::F(4), KeyModifier::Alt},
    };
    // FindBinding returns the first match, so a command bound to two keys is checked by the one
    // that comes first in the file.
    for (const auto& row : expected) {
        SCOPED_TRACE(row.command);
        const KeyboardShortcut* binding =
            loaded.FindBinding(row.object, row.command, row.arguments);
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->m_key, row.key);
        EXPECT_EQ(binding->m_modifiers, row.modifiers);
    }
}
