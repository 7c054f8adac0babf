#include "app/menu_item_rules.h"

#include "command/command_sender.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "gui/command_history.h"
#include "gui/gui_manager.h"
#include "lib/string_utils.h"

namespace {

bool CurrentDocumentHasSelection()
{
    auto* view = dynamic_cast<DocView*>(GetCurrentDocView());
    if (!view) {
        return false;
    }
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    // The tab size only orders a column block's ends; whether there is one does not depend on it.
    return view->GetDocument().GetSelectionBlock(&x1, &y1, &x2, &y2, 4);
}

bool RecordingMacro()
{
    auto* history = dynamic_cast<CommandHistory*>(g_commandSender.FindReceiver("CommandHistory"));
    return history && history->IsRecording();
}

}  // namespace

std::optional<MenuItemState> EditorMenuItemState(const MenuItem& item)
{
    const char* command = item.m_command ? item.m_command->c_str() : "";
    const char* object = item.m_object ? item.m_object->c_str() : "";
    const bool onDocument =
        StringEqualsNoCase(object, "CurrentDoc") || StringEqualsNoCase(object, "DocView");
    if (onDocument && (StringEqualsNoCase(command, "Cut") || StringEqualsNoCase(command, "Copy"))) {
        return MenuItemState{CurrentDocumentHasSelection(), item.m_label, item.m_hotkeyIndex};
    }
    if (StringEqualsNoCase(command, "ToggleMacroRecording") && RecordingMacro()) {
        // The R of "Recording", where "Record Macro" has its own.
        return MenuItemState{true, "Stop Recording", 5};
    }
    return std::nullopt;
}
