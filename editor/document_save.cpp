// Saving from the document's commands, with the reasons a save can fail put to the user.

#include "editor/document_save.h"

#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"
#include "editor/highlighter_language.h"
#include "platform/message_dialog.h"
#include "system/file_helpers.h"

namespace {

// The first case that applies wins. The link refusal is tested first because the later tests look
// only at the path and would give a misleading reason.
std::string SaveFailureText(const char* path, const SaveFailure& failure)
{
    std::string text;
    if (failure.sharedFolderLink) {
        text = "Couldn't save file - it leads through another user's symbolic link in a shared "
               "folder, which is not followed";
    } else if (!FileExists(path)) {
        text = "Couldn't save - does path exist?";
    } else if (IsReadOnly(path)) {
        text = "Couldn't save file - it is read only";
    } else {
        text = "Couldn't save file - reason unknown. It is not read only";
    }
    return text + SaveFailureDetail(failure);
}

// The save-time conversions may shorten lines under the cursor or the selection's anchor.
void KeepSelectionInsideText(Document& doc)
{
    doc.Clamp(&doc.m_selectionStartX, &doc.m_selectionStartY);
    // The flag is read before the cursor moves and handed back to SetCursor, so that a selection
    // stays a selection and a plain cursor stays plain.
    const bool selecting = doc.m_selecting;
    doc.SetCursor(doc.m_cursorX, doc.m_cursorY, selecting);
}

}  // namespace

// Empty when the failure has neither a reason nor a kept copy, so callers can append it
// unconditionally. With the reason "disk full" alone it gives " (disk full)".
std::string SaveFailureDetail(const SaveFailure& failure)
{
    std::string detail;
    if (!failure.reason.empty()) {
        detail = " (" + failure.reason + ")";
    }
    if (!failure.keptCopy.empty()) {
        detail += ". The file may be incomplete: its old content is kept in " + failure.keptCopy;
    }
    return detail;
}

// Applies the conversions switched on for the document's language, then writes the file. The
// conversions change the open document itself, so they remain in it even when the save fails and
// false is returned.
bool SaveDocument(Document& doc)
{
    const bool removeTrailingSpace =
        g_prefsManager->GetInt("RemoveTrailingSpaceOnSave", doc.m_language) != 0;
    const bool convertTabs =
        g_prefsManager->GetInt("ConvertTabsToSpacesOnSave", doc.m_language) != 0;
    if (removeTrailingSpace) {
        doc.RemoveTrailingSpace();
    }
    if (convertTabs) {
        doc.ConvertTabsToSpaces(GetTabSize(doc));
    }
    // Must follow both conversions, since either can leave the cursor or the anchor beyond the end
    // of its line.
    if (removeTrailingSpace || convertTabs) {
        KeepSelectionInsideText(doc);
    }

    if (doc.Save()) {
        ShowStatusMessage("File saved");
        return true;
    }
    MessageDialog("Scrivlet", SaveFailureText(doc.GetFilename(), doc.LastSaveFailure()).c_str(),
                  MessageDialogKind::Ok);
    return false;
}

void MakeDocumentWritable(Document& doc)
{
    if (doc.MakeWritable()) {
        ShowStatusMessage("File is now writable");
    } else {
        ShowStatusError("Couldn't make file writable");
    }
}
