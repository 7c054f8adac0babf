// The menu items that follow the editor's state, in the main window with a real document.

#include "app/menu_item_rules.h"

#include "unit/editor/doc_view_manager_fixture.h"

#include <gtest/gtest.h>

namespace {

using MenuItemRulesTest = DocViewManagerTest;

// Builds the few fields the rules are tested with; the hotkey starts on the label's first letter.
MenuItem Item(const char* label, const char* object, const char* command)
{
    MenuItem item;
    item.m_label = label;
    item.m_object = object;
    item.m_command = command;
    item.m_hotkeyIndex = 0;
    return item;
}

}  // namespace

TEST_F(MenuItemRulesTest, CutAndCopyAreGreyedWithoutASelection)
{
    SendCommandAndDiscard("test", "DocViewManager", "Open", File("a.txt", "alpha\n").c_str());
    Step();
    Document& document = m_dvm->GetCurrentView()->GetDocument();
    // The two commands go to different objects, so both pairings are checked against the same
    // selection.
    for (const MenuItem& item : {Item("Cut", "CurrentDoc", "Cut"), Item("Copy", "DocView", "Copy")}) {
        SCOPED_TRACE(item.m_label);
        // Moving without selecting clears what the previous item's pass left selected.
        document.SetCursor(0, 0, false);
        // An empty optional must not be dereferenced, so the test stops here if no rule applies.
        ASSERT_TRUE(EditorMenuItemState(item).has_value());
        EXPECT_FALSE(EditorMenuItemState(item)->m_enabled);
        // Moving on to column 3 while selecting covers "alp", which is enough to enable the item.
        document.SetCursor(3, 0, true);
        EXPECT_TRUE(EditorMenuItemState(item)->m_enabled);
        EXPECT_EQ(EditorMenuItemState(item)->m_label, item.m_label);
    }
    // Paste has no rule of its own, which is answered by an empty optional rather than by an
    // enabled state.
    EXPECT_FALSE(EditorMenuItemState(Item("Paste", "CurrentDoc", "Paste")).has_value());
}

TEST_F(MenuItemRulesTest, RecordMacroReadsStopRecordingWhileOneIsRecorded)
{
    const MenuItem record = Item("Record Macro", "CommandHistory", "ToggleMacroRecording");
    // With nothing being recorded there is no override, so the item keeps its own label.
    EXPECT_FALSE(EditorMenuItemState(record).has_value());
    SendCommandAndDiscard("test", "CommandHistory", "ToggleMacroRecording", nullptr);
    ASSERT_TRUE(EditorMenuItemState(record).has_value());
    EXPECT_EQ(EditorMenuItemState(record)->m_label, "Stop Recording");
    // The hotkey has to move along with the label: the first letter of "Stop Recording" would be
    // 'S', not 'R'.
    EXPECT_EQ(EditorMenuItemState(record)->HotkeyLetter(), 'R');
    // The second toggle ends the recording, and the override goes with it.
    SendCommandAndDiscard("test", "CommandHistory", "ToggleMacroRecording", nullptr);
    EXPECT_FALSE(EditorMenuItemState(record).has_value());
}
