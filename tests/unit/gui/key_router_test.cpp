/*
 * Checks how key presses, releases and typed characters become commands: which binding fires,
 * whether it uses up the key, and where the characters go. A test loads bindings from a file,
 * feeds key messages to the input and runs a frame that routes them. Every Target in the tree
 * appends to one shared log, which therefore shows both the receivers and their order. The sender
 * tells the routes apart: focus bindings arrive from "Keyboard shortcut", global bindings and
 * typed characters from "KeyboardShortcutManager".
 */
#include "command/command_result.h"
#include "config/keyboard_shortcut_manager.h"
#include "gui/text_button.h"
#include "lib/key_codes.h"
#include "lib/string_utils.h"
#include "support/answered_diagnostics.h"
#include "support/gui_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// What reached a widget: "receiver <- sender: command(arguments)".
using Log = std::vector<std::string>;

// A widget that notes every command it is sent and answers, besides its own name, the names of
// the widgets it holds (as a panel answers for its edit box).
class Target : public Widget
{
public:
    // The base gets no parent, so m_held is the only link between these widgets and searches run
    // downwards from the root. Held widgets are borrowed and must outlive their holder's use.
    Target(const char* name, Log& log, std::initializer_list<Widget*> held = {})
        : Widget(name, nullptr, 20, 20), m_log(log), m_held(held)
    {
    }

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override
    {
        // A null argument is written out as null, so that it differs from an empty string, which
        // would show as ().
        m_log.push_back(std::string(GetName()) + " <- " + sender + ": " + command + "(" +
                        (arguments ? arguments : "null") + ")");
        return g_nothing;
    }

    Widget* GetWidgetByName(const char* name) override
    {
        // Held widgets are searched before the widget's own name is compared. The panel asked for
        // "EditBox" therefore finds the edit box, while the edit box asked for "Panel" gives null;
        // focus bindings depend on this one-way answer.
        for (Widget* held : m_held) {
            if (Widget* found = held->GetWidgetByName(name)) {
                return found;
            }
        }
        return StringEqualsNoCase(GetName(), name) ? this : nullptr;
    }

private:
    Log& m_log;
    std::vector<Widget*> m_held;
};

// The tree the router searches, with no command history to speak of.
class TreeDirectory : public WidgetDirectory, public CommandRecorder
{
public:
    CommandReceiver* FindWidget(const char* name) override
    {
        return g_guiManager->GetWidgetByName(name);
    }
    // The directory hands itself out as the recorder, so the sender has one to call, and
    // RecordCommand drops what it is given.
    CommandRecorder* FindCommandHistory() override { return this; }
    void RecordCommand(const char*, const char*, const char*, const char*) override {}
};

// A GUI whose tree is a document view, a panel holding an edit box, another panel and a
// receiver for global bindings; keys and characters arrive as the window delivers them.
class KeyRouterTest : public GuiFixture
{
protected:
    KeyRouterTest()
    {
        g_keyboardShortcutManager = &m_keys;
        g_commandSender.SetWidgetDirectory(&m_directory);
        m_gui->m_root = &m_root;
        m_gui->SetFocus(&m_docView);
    }

    // The GUI belongs to the base fixture and outlives the members declared here, so its pointers
    // to them, and the globals, are cleared before those members are destroyed.
    ~KeyRouterTest() override
    {
        m_gui->m_root = nullptr;
        m_gui->m_focus = nullptr;
        m_gui->m_modal = nullptr;
        g_commandSender.SetWidgetDirectory(nullptr);
        g_keyboardShortcutManager = nullptr;
    }

    void Bind(const std::string& lines)
    {
        const std::string path = m_folder.Path() + "/keys.txt";
        std::ofstream(path, std::ios::binary) << lines;
        // Loading must raise no dialog, so a binding line that the loader complains about fails
        // here and not later as a binding that does not fire.
        EXPECT_TRUE(AnsweringDialogs([&] { m_keys.LoadFile(path.c_str()); }).empty());
    }

    void Down(int key) { m_input->HandleKeyMessage(KeyMessage::KeyDown, key); }
    void Up(int key) { m_input->HandleKeyMessage(KeyMessage::KeyUp, key); }

    // One frame in which the keys go down (with the characters typed), then one in which
    // they go up; what reached the widgets in the first.
    Log Press(std::initializer_list<int> keys, const char* typed = "")
    {
        m_log.clear();
        // Keys go down in list order, so a chord names its modifiers first, as in {Ctrl, 'S'}; the
        // key then finds them already held.
        for (int key : keys) {
            Down(key);
        }
        TypeText(typed);
        Frame();
        // Copied before the keys go up, so commands fired by the release stay out of the result.
        // They remain in m_log until the next clear.
        Log pressed = m_log;
        for (int key : keys) {
            Up(key);
        }
        Frame();
        return pressed;
    }

    Log m_log;
    Target m_editBox{"EditBox", m_log};
    Target m_docView{"DocView", m_log};
    Target m_panel{"Panel", m_log, {&m_editBox}};
    Target m_other{"Other", m_log};
    Target m_global{"Global", m_log};
    Target m_root{"Root", m_log, {&m_docView, &m_panel, &m_other, &m_global}};
    TreeDirectory m_directory;
    KeyboardShortcutManager m_keys;
};

}  // namespace

TEST_F(KeyRouterTest, FocusBindingsFireWhileTheFocusedWidgetIsOrHoldsTheirWidget)
{
    // A binding without focus= waits on its own object. With the panel focused, PanelSave fires
    // and passes the key on, Save is skipped because the panel does not hold DocView, and Stop
    // fires because it does hold EditBox. Stop then ends the search before SaveAll.
    Bind("key=Ctrl+S object=Panel command=PanelSave flags=passThrough\n"
         "key=Ctrl+S object=DocView command=Save\n"
         "key=Ctrl+S object=Panel command=Stop focus=EditBox\n"
         "key=Ctrl+S object=Global command=SaveAll focus=global\n");
    const struct {
        Widget* focus;
        Log log;
    } rows[] = {
        // The first binding that does not pass the key through consumes it: no later one fires,
        // global ones included.
        {&m_docView, {"DocView <- Keyboard shortcut: Save(null)"}},
        {&m_panel,
         {"Panel <- Keyboard shortcut: PanelSave(null)", "Panel <- Keyboard shortcut: Stop(null)"}},
        // The edit box is inside the panel, which does not make it the panel.
        {&m_editBox, {"Panel <- Keyboard shortcut: Stop(null)"}},
        {&m_other, {"Global <- KeyboardShortcutManager: SaveAll(null)"}},
        {nullptr, {"Global <- KeyboardShortcutManager: SaveAll(null)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.focus ? row.focus->GetName() : "no focus");
        m_gui->m_focus = row.focus;
        EXPECT_EQ(Press({KeyCode::Ctrl, 'S'}), row.log);
    }
}

TEST_F(KeyRouterTest, ModifiersMustMatchExactlyExceptOnAModifierKey)
{
    Bind("key=S object=Global command=S focus=global\n"
         "key=Ctrl+Shift+S object=Global command=CtrlShiftS focus=global\n"
         "key=Ctrl object=Global command=Ctrl focus=global\n");
    const struct {
        std::initializer_list<int> held;
        int key;
        Log log;
    } rows[] = {
        {{}, 'S', {"Global <- KeyboardShortcutManager: S(null)"}},
        {{KeyCode::Shift}, 'S', {}},
        {{KeyCode::Ctrl}, 'S', {}},
        {{KeyCode::Ctrl, KeyCode::Shift},
         'S',
         {"Global <- KeyboardShortcutManager: CtrlShiftS(null)"}},
        {{KeyCode::Ctrl, KeyCode::Shift, KeyCode::Alt}, 'S', {}},
        {{KeyCode::Shift, KeyCode::Alt},
         KeyCode::Ctrl,
         {"Global <- KeyboardShortcutManager: Ctrl(null)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.held.size());
        for (int key : row.held) {
            Down(key);
        }
        // The held keys get a frame of their own. Pressing Ctrl there fires the plain Ctrl
        // binding, but Press clears the log first, so the rows list only what their last key
        // causes.
        Frame();
        EXPECT_EQ(Press({row.key}), row.log);
        for (int key : row.held) {
            Up(key);
        }
        Frame();
    }
}

TEST_F(KeyRouterTest, AConsumingBindingEatsItsKeyAndCharacterAPassingOneDoesNot)
{
    // Tab's focus binding passes the key on, so the global one fires too and the tab is typed.
    // Shift+Tab is consumed along with its tab character, yet the "a" typed in the same frame
    // still arrives. Enter runs First, then Second, which stops both the global binding and the
    // carriage return.
    Bind("key=Tab object=DocView command=IndentBlock flags=passThrough\n"
         "key=Tab object=Global command=GlobalTab focus=global\n"
         "key=Shift+Tab object=DocView command=UnindentBlock\n"
         "key=Shift+Tab object=DocView command=Unreached\n"
         "key=Shift+Tab object=Global command=Unreached focus=global\n"
         "key=Enter object=DocView command=First flags=passThrough\n"
         "key=Enter object=DocView command=Second\n"
         "key=Enter object=Global command=Unreached focus=global\n");
    const struct {
        std::initializer_list<int> keys;
        const char* typed;
        Log log;
    } rows[] = {
        {{KeyCode::Tab}, "a\t",
         {"DocView <- Keyboard shortcut: IndentBlock(null)",
          "Global <- KeyboardShortcutManager: GlobalTab(null)",
          "DocView <- KeyboardShortcutManager: insert_text(a)",
          "DocView <- KeyboardShortcutManager: insert_text(\t)"}},
        {{KeyCode::Shift, KeyCode::Tab}, "a\t",
         {"DocView <- Keyboard shortcut: UnindentBlock(null)",
          "DocView <- KeyboardShortcutManager: insert_text(a)"}},
        {{KeyCode::Enter}, "\r",
         {"DocView <- Keyboard shortcut: First(null)",
          "DocView <- Keyboard shortcut: Second(null)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.log.front());
        EXPECT_EQ(Press(row.keys, row.typed), row.log);
    }
}

TEST_F(KeyRouterTest, AnUpEventBindingFiresOnReleaseAndConsumesIt)
{
    // Released does not pass the key through, so it shuts out the second DocView binding and the
    // global one, just as a consuming binding does on a press.
    Bind("key=F5 object=DocView command=Released flags=upEvent\n"
         "key=F5 object=DocView command=Unreached flags=upEvent\n"
         "key=F5 object=Global command=ReleasedToo flags=upEvent focus=global\n"
         "key=Alt object=Global command=AltReleased flags=upEvent focus=global\n");
    m_log.clear();
    Down(KeyCode::F(5));
    Frame();
    EXPECT_EQ(m_log, Log{});
    Up(KeyCode::F(5));
    Frame();
    EXPECT_EQ(m_log, Log{"DocView <- Keyboard shortcut: Released(null)"});

    m_log.clear();
    // With Other focused neither DocView binding applies, and the same release now gets as far as
    // the global one.
    m_gui->m_focus = &m_other;
    Down(KeyCode::F(5));
    Frame();
    Up(KeyCode::F(5));
    Frame();
    EXPECT_EQ(m_log, Log{"Global <- KeyboardShortcutManager: ReleasedToo(null)"});

    m_log.clear();
    Down(KeyCode::Alt);
    Frame();
    Up(KeyCode::Alt);
    Frame();
    EXPECT_EQ(m_log, Log{"Global <- KeyboardShortcutManager: AltReleased(null)"});
}

TEST_F(KeyRouterTest, TypedCharactersGoToTheFocusedWidgetInOrder)
{
    // Each character is its own insert_text command, sent to the focused widget itself: the panel
    // receives them, not the edit box it holds. Without a focus they are dropped.
    m_gui->m_focus = &m_panel;
    EXPECT_EQ(Press({}, "a b"), (Log{"Panel <- KeyboardShortcutManager: insert_text(a)",
                                     "Panel <- KeyboardShortcutManager: insert_text( )",
                                     "Panel <- KeyboardShortcutManager: insert_text(b)"}));
    m_gui->m_focus = &m_docView;
    EXPECT_EQ(Press({}, "c"), (Log{"DocView <- KeyboardShortcutManager: insert_text(c)"}));
    m_gui->m_focus = nullptr;
    EXPECT_EQ(Press({}, "d"), Log{});
}

TEST_F(KeyRouterTest, NothingFiresAndNothingIsTypedWhileAWidgetIsModal)
{
    Bind("key=Ctrl+S object=DocView command=Save\n"
         "key=Ctrl+S object=Global command=SaveAll focus=global\n");
    Target dialog("Dialog", m_log);
    m_gui->SetModal(&dialog);
    EXPECT_EQ(Press({KeyCode::Ctrl, 'S'}), Log{});
    EXPECT_EQ(Press({}, "x"), Log{});

    // The GUI holds a pointer to the local dialog, so it is cleared before the dialog goes out of
    // scope. That Save fires next, and not SaveAll, shows that the document view has the focus.
    m_gui->SetModal(nullptr);
    EXPECT_EQ(Press({KeyCode::Ctrl, 'S'}), Log{"DocView <- Keyboard shortcut: Save(null)"});
}

TEST_F(KeyRouterTest, ATextButtonsAltHotkeyRunsItsCommandWhileItsOwnerHasTheFocus)
{
    // The last argument is the hotkey's index in the label, so 0 picks the F. No Bind is needed:
    // the button brings its own Alt+F binding, which sends the button's name as a command to its
    // owner.
    TextButton button("FindNext", &m_panel, "Find next", 0);
    m_gui->m_focus = &m_panel;
    EXPECT_EQ(Press({KeyCode::Alt, 'F'}), Log{"Panel <- Keyboard shortcut: FindNext(null)"});
    EXPECT_EQ(Press({KeyCode::Ctrl, 'F'}), Log{});
    m_gui->m_focus = &m_docView;
    EXPECT_EQ(Press({KeyCode::Alt, 'F'}), Log{});
}

// On a busy machine one frame may publish a key and the start of the next chord together:
// Down typed, then Alt+F4, must not become Alt+Down.
TEST_F(KeyRouterTest, AKeyKeepsTheModifiersHeldWhenItWentDown)
{
    Bind("key=Down object=DocView command=CursorDown\n"
         "key=Alt+Down object=Global command=MoveFocusDown focus=global\n"
         "key=Shift+Down object=DocView command=SelectDown\n");
    // All three messages come before a single frame. When it runs, Alt is held and Down is already
    // up, so modifiers read at that moment would fire MoveFocusDown instead.
    Down(KeyCode::Down);
    Up(KeyCode::Down);
    Down(KeyCode::Alt);
    Frame();
    EXPECT_EQ(m_log, Log{"DocView <- Keyboard shortcut: CursorDown(null)"});
    // Alt is let go in its own frame so that the next chord starts with no modifier held.
    Up(KeyCode::Alt);
    Frame();

    // A modifier let go before the frame that publishes its chord still counts.
    m_log.clear();
    Down(KeyCode::Shift);
    Down(KeyCode::Down);
    Up(KeyCode::Shift);
    Up(KeyCode::Down);
    Frame();
    EXPECT_EQ(m_log, Log{"DocView <- Keyboard shortcut: SelectDown(null)"});
}
