// Macros recorded and played with the shipped keys, in the main window with a real document:
// a key's modifiers count only for the command its own binding sends.

#include "config/keyboard_shortcut_manager.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "gui/command_history.h"
#include "lib/key_codes.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"

#include "unit/editor/doc_view_manager_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

namespace {

class MacroKeysTest : public DocViewManagerTest
{
protected:
    ~MacroKeysTest() override { g_keyboardShortcutManager = nullptr; }

    // The shipped bindings, then the user's own lines.
    void LoadKeys(const std::string& userLines = "")
    {
        const std::string userFile = m_folder.Path() + "/user_keys_config.txt";
        std::ofstream(userFile) << userLines;
        m_keys = std::make_unique<KeyboardShortcutManager>(
            m_resources->GetResourcePath("data/config_keys.txt").c_str(), userFile.c_str());
        g_keyboardShortcutManager = m_keys.get();
    }

    // Opens a file of these lines in a focused view.
    void Open(const std::string& text)
    {
        m_path = m_folder.Path() + "/lines.txt";
        std::ofstream(m_path, std::ios::binary) << text;
        SendCommandAndDiscard("test", "DocViewManager", "Open", m_path.c_str());
        Step();
        m_view = g_docViewManager->GetCurrentView();
        ASSERT_NE(m_view, nullptr);
        m_gui->SetFocus(m_view);
        Step();
    }

    // The modifiers go down, then the key; a frame; everything goes up; a frame.
    void Press(std::initializer_list<int> modifiers, int key)
    {
        for (int modifier : modifiers) {
            m_input->HandleKeyMessage(KeyMessage::KeyDown, modifier);
        }
        m_input->HandleKeyMessage(KeyMessage::KeyDown, key);
        Step(0.05);
        m_input->HandleKeyMessage(KeyMessage::KeyUp, key);
        for (int modifier : modifiers) {
            m_input->HandleKeyMessage(KeyMessage::KeyUp, modifier);
        }
        Step(0.05);
    }

    void Type(const char* text)
    {
        TypeText(text);
        Step(0.05);
    }

    std::string Saved() const
    {
        std::ifstream file(m_path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    Document& Doc() { return m_view->GetDocument(); }

    std::unique_ptr<KeyboardShortcutManager> m_keys;
    std::string m_path;
    DocView* m_view = nullptr;
};

}  // namespace

// The play key's Shift used to turn every replayed cursor move into a selecting one, so the
// next replayed text typed over a selection and a whole line was lost.
TEST_F(MacroKeysTest, PlayingAMacroWithItsShiftedKeyTypesOverNothing)
{
    LoadKeys();
    Open("l1\nl2\nl3\nl4\nl5\n");
    Press({KeyCode::Ctrl}, KeyCode::Home);
    Press({KeyCode::Ctrl, KeyCode::Shift}, 'R');
    Type("> ");
    Press({}, KeyCode::End);
    Type(";");
    Press({}, KeyCode::Down);
    Press({}, KeyCode::Home);
    Press({KeyCode::Ctrl, KeyCode::Shift}, 'R');
    Press({KeyCode::Ctrl, KeyCode::Shift}, 'P');
    EXPECT_FALSE(Doc().m_selecting);
    Press({KeyCode::Ctrl, KeyCode::Shift}, 'P');
    Press({KeyCode::Ctrl}, 'S');
    EXPECT_EQ(Saved(), "> l1;\n> l2;\n> l3;\nl4\nl5\n");
}

// A binding of the user's that leaves "select" out still selects while its key holds Shift;
// the same command from anywhere else moves without selecting, whatever keys are held.
TEST_F(MacroKeysTest, ShiftSelectsOnlyForTheCommandItsOwnKeySent)
{
    LoadKeys("key=Alt+Shift+Down object=CurrentDoc command=CursorDown focus=DocView\n");
    Open("a\nb\nc\nd\n");
    Press({KeyCode::Alt, KeyCode::Shift}, KeyCode::Down);
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_selectionStartY, 0);
    EXPECT_EQ(Doc().m_cursorY, 1);
    // A further move by the same key extends the selection from its anchor.
    Press({KeyCode::Alt, KeyCode::Shift}, KeyCode::Down);
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_selectionStartY, 0);
    EXPECT_EQ(Doc().m_cursorY, 2);

    // A command sent while Shift is held, but not by the key: the selection ends.
    m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Shift);
    Step(0.05);
    SendCommandAndDiscard("MenuItem", "CurrentDoc", "CursorUp", nullptr);
    Step(0.05);
    EXPECT_FALSE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_cursorY, 1);
    SendCommandAndDiscard("CommandLine", "CurrentDoc", "CursorDown", nullptr);
    Step(0.05);
    m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Shift);
    Step(0.05);
    EXPECT_FALSE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_cursorY, 2);

    // The shipped Shift+Up selects by its "select" word.
    Press({KeyCode::Shift}, KeyCode::Up);
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_selectionStartY, 2);
    EXPECT_EQ(Doc().m_cursorY, 1);
}

// A replayed step carries the modifiers it was recorded with, wherever the playing comes from.
TEST_F(MacroKeysTest, AReplayedStepSelectsAsItsRecordedKeyDid)
{
    LoadKeys("key=Alt+Shift+Down object=CurrentDoc command=CursorDown focus=DocView\n");
    Open("a\nb\nc\nd\n");
    Press({KeyCode::Ctrl, KeyCode::Shift}, 'R');
    Press({KeyCode::Alt, KeyCode::Shift}, KeyCode::Down);
    Press({KeyCode::Ctrl, KeyCode::Shift}, 'R');
    Press({}, KeyCode::End);
    ASSERT_EQ(Doc().m_cursorY, 1);
    ASSERT_FALSE(Doc().m_selecting);

    // Tools > Play Macro, with no key held.
    SendCommandAndDiscard("MenuItem", "CommandHistory", "PlayMacro", nullptr);
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Doc().m_selectionStartY, 1);
    EXPECT_EQ(Doc().m_cursorY, 2);
    Step(0.05);
    EXPECT_TRUE(Doc().m_selecting);
}
