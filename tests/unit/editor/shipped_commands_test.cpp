// The key bindings and menus shipped in data/, checked against the editor's receivers as the
// main window holds them: every command they send must reach a receiver that handles it, so a
// misspelt or renamed command fails here instead of doing nothing on a user's key press.
// Receivers are asked whether they handle a word; nothing is run.

#include "app/main_layout.h"
#include "command/command_sender.h"
#include "config/key_binding_file.h"
#include "config/keyboard_shortcut_manager.h"
#include "config/settings_folder.h"
#include "editor/debugger.h"
#include "editor/doc_view_manager.h"
#include "gui/menu.h"
#include "gui/menu_bar.h"
#include "lib/string_utils.h"
#include "platform/input_manager.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"
#include "script/python_bridge.h"

#include "unit/gui/paced_gui_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One command as a shipped line sends it.
struct Sent {
    std::string line;  // where it comes from, for the failure message
    std::string object;
    std::string command;
    std::string focus;  // empty for a menu item, which needs no focus
};

// The main window with one document open, the start-up receivers registered, and the shipped
// menus loaded by its menu bar.
class ShippedCommandsTest : public PacedGuiFixture
{
protected:
    ShippedCommandsTest()
    {
        m_resources =
            std::make_unique<ResourceManager>((std::string(SCRIVLET_SOURCE_DIR) + "/data").c_str());
        g_resourceManager = m_resources.get();
        m_savedHome = g_homeDir;
        g_homeDir = m_folder.Path();
        ClearMessageDialogAnswers();
        CreateMainLayout(*m_gui);
        // The functions that keys and menu items call through "Script" are those of the
        // shipped start-up script.
        m_script = std::make_unique<PythonBridge>(SCRIVLET_SOURCE_DIR, m_folder.Path(),
                                                  [] { return false; });
        SendCommandAndDiscard("test", "DocViewManager", "New", nullptr);
        Step();
    }

    ~ShippedCommandsTest() override
    {
        m_script.reset();
        ClearMessageDialogAnswers();
        g_homeDir = m_savedHome;
        g_resourceManager = nullptr;
    }

    std::vector<Sent> KeyFileCommands()
    {
        std::vector<Sent> sent;
        const std::string path = m_resources->GetResourcePath("data/config_keys.txt");
        for (const auto& binding : ReadKeyBindingFile(path.c_str())) {
            std::string key = KeyboardShortcutManager::DescribeModifiers(*binding);
            key += (key.empty() ? "" : "+") + std::string(GetKeyName(binding->m_key));
            sent.push_back({"config_keys.txt: " + key, binding->m_object, binding->m_command,
                            binding->m_focus.empty() ? binding->m_object : binding->m_focus});
        }
        return sent;
    }

    std::vector<Sent> MenuFileCommands()
    {
        std::vector<Sent> sent;
        auto* bar = dynamic_cast<MenuBar*>(m_gui->GetWidgetByName("MenuBar"));
        if (!bar) {
            ADD_FAILURE() << "the main window has no menu bar";
            return sent;
        }
        for (const auto& menu : bar->m_menus) {
            for (const MenuItem& item : menu->m_items) {
                if (item.HasCommand()) {
                    sent.push_back({"config_menus.txt: " + menu->m_title + " > " + item.m_label,
                                    item.m_object.value_or(""), *item.m_command, ""});
                }
            }
        }
        return sent;
    }

    // What is wrong with the command, or an empty text.
    std::string Problem(const Sent& sent)
    {
        CommandReceiver* receiver = g_commandSender.FindReceiver(sent.object.c_str());
        if (!receiver) {
            return sent.line + ": nothing is named " + sent.object;
        }
        if (!receiver->HandlesCommand(sent.command.c_str())) {
            return sent.line + ": " + sent.object + " does not handle " + sent.command;
        }
        if (!sent.focus.empty() && !StringEqualsNoCase(sent.focus.c_str(), "global") &&
            !m_gui->GetWidgetByName(sent.focus.c_str())) {
            return sent.line + ": no widget " + sent.focus + " can hold the focus";
        }
        return "";
    }

    std::unique_ptr<ResourceManager> m_resources;
    std::string m_savedHome;
    Debugger m_debugger;
    std::unique_ptr<PythonBridge> m_script;
};

}  // namespace

TEST_F(ShippedCommandsTest, EveryKeyAndMenuItemSendsACommandItsReceiverHandles)
{
    std::vector<Sent> sent = KeyFileCommands();
    const std::vector<Sent> menus = MenuFileCommands();
    ASSERT_FALSE(sent.empty());
    ASSERT_FALSE(menus.empty());
    sent.insert(sent.end(), menus.begin(), menus.end());
    for (const Sent& command : sent) {
        EXPECT_EQ(Problem(command), "");
    }
    // Asking ran nothing: "Exit", "Close" and "Delete" are among the words asked about.
    EXPECT_EQ(g_docViewManager->NumDocs(), 1);
    EXPECT_FALSE(m_gui->m_exitRequested);
}

// The check tells a word a receiver handles from a misspelt one, for every kind of receiver
// the shipped files reach.
TEST_F(ShippedCommandsTest, AMisspeltCommandOrReceiverIsFound)
{
    struct Case {
        const char* object;
        const char* command;
        bool handled;
    };
    const Case cases[] = {
        {"CurrentDoc", "cursordown", true},
        {"CurrentDoc", "CursorDwon", false},
        {"CurrentDoc", "GetFilename", true},
        {"CurrentDoc", "GetFilenames", false},
        {"CurrentDoc", "SetHighlighter", true},
        {"CurrentDoc", "SetHighligter", false},
        {"CurrentDoc", "ReformatParagraph", true},
        {"CurrentDoc", "toggleHide", false},
        {"DocView", "PageDown", true},
        {"DocView", "DisplayTabs", true},
        {"DocViewManager", "SaveAsWithDialog", true},
        {"DocViewManager", "SaveAsDialog", false},
        {"DocViewManager", "toggleHide", true},
        {"GuiManager", "MoveFocusLeft", true},
        {"GuiManager", "Quit", false},
        {"OutputWindow", "toggleHide", true},
        {"OutputWindow", "Close", false},
        {"CommandHistory", "PlayMacro", true},
        {"CommandHistory", "toggleHide", false},
        {"EditBox", "cursorWordLeft", true},
        {"EditBox", "cursorUp", false},
        {"EditBox", "HistoryNext", true},
        {"CommandLine", "Close", true},
        {"CommandLine", "selectAll", true},
        {"CommandLine", "Open", false},
        {"BreakpointsManager", "ToggleBreakpoint", true},
        {"BreakpointsManager", "ToggleBookmark", false},
        {"Nobody", "Save", false},
    };
    for (const Case& row : cases) {
        const std::string problem = Problem({"case", row.object, row.command, ""});
        EXPECT_EQ(problem.empty(), row.handled)
            << row.object << " " << row.command << ": " << problem;
    }
}
