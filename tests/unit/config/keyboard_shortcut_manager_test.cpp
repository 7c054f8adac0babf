/*
 * Checks how KeyboardShortcutManager puts its list of bindings together and answers questions
 * about it. Some tests build the manager from a standard and a user file in a temporary folder,
 * where the standard file is read first and the user file is created if absent. Others fill an
 * empty manager through AddBinding with objects from MakeBinding, then look them up or provoke a
 * clash. Bindings keep the order they were added in, and the tests rely on that when they index
 * m_bindings.
 */
#include "config/keyboard_shortcut_manager.h"
#include "lib/key_codes.h"
#include "support/answered_diagnostics.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Compared byte for byte with the file the constructor writes, so a change of wording there must
// be made here too. Its lines are all comments, so reading it back adds no bindings.
constexpr char kUserFileText[] =
    "# This file can be used to define extra keyboard shortcuts. It is read after\n"
    "# the main config_keys.txt file in the Scrivlet's data directory and can only\n"
    "# add to it: a standard shortcut cannot be removed or changed here. For\n"
    "# examples of how to define keyboard shortcuts see that file.\n";

// Builds a binding without going through the file reader. Key, modifiers and flags are narrowed to
// a byte, so they must lie in 0 to 255. An empty focus is left for AddBinding to replace with the
// object's name.
std::unique_ptr<KeyboardShortcut> MakeBinding(int key, int modifiers, const char* object,
                                              const char* command, const char* focus = "",
                                              const char* arguments = nullptr, int flags = 0)
{
    auto binding = std::make_unique<KeyboardShortcut>();
    binding->m_key = static_cast<uint8_t>(key);
    binding->m_modifiers = static_cast<uint8_t>(modifiers);
    binding->m_flags = static_cast<uint8_t>(flags);
    binding->m_object = object;
    binding->m_command = command;
    binding->m_focus = focus;
    // A null pointer leaves the arguments unset, which FindBinding tells apart from an empty
    // string.
    if (arguments) {
        binding->m_arguments = arguments;
    }
    return binding;
}

class KeyboardShortcutManagerTest : public testing::Test
{
protected:
    std::string Path(const char* name) const { return m_folder.Path() + "/" + name; }

    // Replaces the file if it exists, which lets a test swap the user's file between two managers.
    void Write(const char* name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    // Returns the raw bytes, line ends included. A file that cannot be opened gives an empty
    // string, so a comparison with expected text fails instead of passing by accident.
    std::string Read(const char* name) const
    {
        std::ifstream file(Path(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TemporaryFolder m_folder;
};

}  // namespace

TEST_F(KeyboardShortcutManagerTest, TheUsersFileIsMadeWhenMissingAndReadAfterTheStandardOne)
{
    Write("config_keys.txt", "key=S object=CurrentDoc command=Save\n");
    const std::string standard = Path("config_keys.txt");
    const std::string user = Path("user_keys_config.txt");

    {
        // The user's file does not exist yet, so this constructor call creates it. The one binding
        // comes from the standard file.
        KeyboardShortcutManager keys(standard.c_str(), user.c_str());
        EXPECT_EQ(keys.m_userFilePath, user);
        EXPECT_EQ(keys.m_bindings.Size(), 1);
    }
    EXPECT_EQ(Read("user_keys_config.txt"), kUserFileText);

    Write("user_keys_config.txt", "key=S object=CurrentDoc command=SaveAll\n");
    {
        KeyboardShortcutManager keys(standard.c_str(), user.c_str());
        // Both files bind S for the same object, and both bindings stay: the user's line is added
        // at index 1 and does not replace the standard one at index 0.
        ASSERT_EQ(keys.m_bindings.Size(), 2);
        EXPECT_EQ(keys.m_bindings.GetData(0)->m_command, "Save");
        EXPECT_EQ(keys.m_bindings.GetData(1)->m_command, "SaveAll");
    }
    // The user's file is never rewritten once it exists...
    EXPECT_EQ(Read("user_keys_config.txt"), "key=S object=CurrentDoc command=SaveAll\n");

    // ...and comes back when deleted.
    std::filesystem::remove(user);
    { KeyboardShortcutManager keys(standard.c_str(), user.c_str()); }
    EXPECT_EQ(Read("user_keys_config.txt"), kUserFileText);
}

TEST_F(KeyboardShortcutManagerTest, WithoutTheStandardFileTheUsersBindingsStillLoad)
{
    Write("user_keys_config.txt", "key=F5 object=Script command=Run\n");
    const std::string standard = Path("config_keys.txt");
    const std::string user = Path("user_keys_config.txt");
    // Declared outside the lambda so that the manager outlives the capture and its bindings can be
    // examined afterwards.
    std::unique_ptr<KeyboardShortcutManager> keys;
    const auto shown = AnsweringDialogs([&] {
        keys = std::make_unique<KeyboardShortcutManager>(standard.c_str(), user.c_str());
    });
    // One box, for the standard file alone. With the question answered No the constructor carries
    // on to the user's file, whose single binding lands at index 0.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Couldn't open '" + standard + "'\nDo you want to quit?");
    ASSERT_EQ(keys->m_bindings.Size(), 1);
    EXPECT_EQ(keys->m_bindings.GetData(0)->m_command, "Run");
}

TEST_F(KeyboardShortcutManagerTest, FindBindingMatchesObjectCommandAndArguments)
{
    // The table's index column refers to the order of these four calls. The first three share
    // object and command and differ in arguments, key or focus, so only the arguments can pick one
    // of them out.
    KeyboardShortcutManager keys;
    keys.AddBinding(MakeBinding(KeyCode::Left, 0, "CurrentDoc", "CursorLeft", "DocView"));
    keys.AddBinding(
        MakeBinding(KeyCode::Left, 1, "CurrentDoc", "CursorLeft", "DocView", "select=true"));
    keys.AddBinding(MakeBinding('L', 4, "CurrentDoc", "CursorLeft", "global"));
    keys.AddBinding(MakeBinding('O', 4, "DocViewManager", "Open", "", "readme.txt"));

    // Object, command and arguments match without regard to case. Null arguments ask for a binding
    // that has none, so Open with null finds nothing while "README.TXT" finds index 3. An empty
    // string matches neither kind here, and DocView fails because it is the focus of those
    // bindings and not their object.
    const struct {
        const char* object;
        const char* command;
        const char* arguments;
        int index;  // -1: none
    } rows[] = {
        {"currentdoc", "CURSORLEFT", nullptr, 0},  // the first of two without arguments
        {"CurrentDoc", "CursorLeft", "SELECT=TRUE", 1},
        {"CurrentDoc", "CursorLeft", "select=false", -1},
        {"CurrentDoc", "CursorLeft", "", -1},
        {"DocView", "CursorLeft", nullptr, -1},
        {"CurrentDoc", "CursorRight", nullptr, -1},
        {"DocViewManager", "Open", nullptr, -1},  // it has arguments
        {"DocViewManager", "Open", "README.TXT", 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.object) + " " + row.command);
        const KeyboardShortcut* expected =
            row.index < 0 ? nullptr : keys.m_bindings.GetData(row.index);
        // Compares addresses, so a different binding with equal contents would not pass.
        EXPECT_EQ(keys.FindBinding(row.object, row.command, row.arguments), expected);
    }
}

TEST(KeyboardShortcutDescribeModifiers, NamesShiftAltCtrlInOrder)
{
    // Covers all eight sums of Shift 1, Alt 2 and Ctrl 4. For example 5 is 1 + 4 and reads
    // "Shift+Ctrl", and 0 gives an empty text, not a null one.
    const struct {
        int modifiers;
        const char* text;
    } rows[] = {
        {0, ""},           {1, "Shift"},      {2, "Alt"},
        {4, "Ctrl"},       {3, "Shift+Alt"},  {5, "Shift+Ctrl"},
        {6, "Alt+Ctrl"},   {7, "Shift+Alt+Ctrl"},
    };
    for (const auto& row : rows) {
        KeyboardShortcut binding;
        binding.m_modifiers = static_cast<uint8_t>(row.modifiers);
        EXPECT_STREQ(KeyboardShortcutManager::DescribeModifiers(binding), row.text)
            << row.modifiers;
    }
}

TEST_F(KeyboardShortcutManagerTest, AddBindingWarnsOfAClashAndKeepsBoth)
{
    // The newcomer is named first and the binding already present second, which is why Other Thing
    // is 1 although it was added last.
    const std::string clash =
        "Two keyboard shortcut actions registered for the same key combination.\n"
        "1: Other Thing\n2: CurrentDoc Save\nKey combination is Ctrl+S";
    const struct {
        const char* what;
        int key;
        int modifiers;
        const char* focus;
        // Given to the binding that is already there; the newcomer has no flags in any row.
        // PassThrough on the existing one silences the warning, UpEvent does not.
        int existingFlags;
        const char* warning;  // empty: none
    } rows[] = {
        {"same key, modifiers and focus", 'S', 4, "docview", 0, clash.c_str()},
        {"another focus", 'S', 4, "FindBar", 0, ""},
        {"other modifiers", 'S', 5, "DocView", 0, ""},
        {"another key", 'D', 4, "DocView", 0, ""},
        {"the existing one passes the key through", 'S', 4, "DocView",
         KeyBindingFlag::PassThrough, ""},
        {"the existing one fires on release", 'S', 4, "DocView", KeyBindingFlag::UpEvent,
         clash.c_str()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new manager for each row, since bindings left from earlier rows would clash with this
        // one and change the count.
        KeyboardShortcutManager keys;
        // Added outside the capture because an empty manager has nothing to clash with; only the
        // second call is under test.
        keys.AddBinding(MakeBinding('S', 4, "CurrentDoc", "Save", "DocView", nullptr,
                                    row.existingFlags));
        const auto shown = AnsweringDialogs([&] {
            keys.AddBinding(MakeBinding(row.key, row.modifiers, "Other", "Thing", row.focus));
        });
        if (*row.warning) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].caption, "Warning");
            EXPECT_EQ(shown[0].text, row.warning);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Holds for rows with a warning as well: a clash is reported, but the new binding is still
        // added.
        EXPECT_EQ(keys.m_bindings.Size(), 2);
    }

    // Without a focus a binding is for its own object, and clashes there; the text names the
    // key even without modifiers.
    KeyboardShortcutManager keys;
    // The focus is spelled in lower case while the next binding gets its focus from the object
    // FindBar, so the clash needs both the filled-in focus and a comparison that ignores case.
    keys.AddBinding(MakeBinding(KeyCode::Delete, 0, "FindBar", "Delete", "findbar"));
    const auto shown = AnsweringDialogs([&] {
        keys.AddBinding(MakeBinding(KeyCode::Delete, 0, "FindBar", "Erase"));
    });
    EXPECT_EQ(keys.m_bindings.GetData(1)->m_focus, "FindBar");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Two keyboard shortcut actions registered for the same key combination.\n"
              "1: FindBar Erase\n2: FindBar Delete\nKey combination is +Del");
}
