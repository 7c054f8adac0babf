#pragma once

#include "gui/widget.h"
#include "lib/cached_list.h"

#include <memory>
#include <string>

class EditBox;
class VScrollBar;

// The "Settings" page: every setting with its value, and under each setting that may differ per
// language a row per syntax language. A first click selects a row, a second click or Enter
// edits its value in place, and Enter in the editor stores it. The rows are fixed when the page
// is made; the settings file takes the changes at shut-down.
class SettingsView : public Widget
{
public:
    SettingsView(const char* name, Widget* parent);
    ~SettingsView() override;

    // "VScroll", "VScrollLine", "PageUp", "PageDown", "CursorUp", "CursorDown", "CancelEdit" and,
    // from the edit box, "EditBoxReturn"; while a value is being edited, typing and the edit box's own
    // commands go to the edit box.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    Widget* GetWidgetByName(const char* name) override;
    void Advance() override;
    void Render() override;

    // Every row's name, top to bottom.
    int RowCount() const;
    std::string RowName(int row) const;
    // The value shown beside a row.
    std::string DisplayValue(const char* row) const;

    void StartEditing();
    void CommitEdit();

    EditBox& Editor() { return *m_editBox; }
    bool m_editing = false;
    double m_scroll = 0.0;
    double m_scrollTarget = 0.0;
    std::string m_selected;  // a setting name, or a setting name + "." + a language name

private:
    // Draws one row at y, selecting or starting to edit it when the left button went up on it.
    void DrawRow(int x, int y, const char* row);
    // Each row name in order, stopping when `visit` answers false.
    template <class Visit>
    void ForEachRow(Visit visit) const;
    // A colour setting took a new value: the palette follows at once.
    static void AfterChange(const char* row);

    std::unique_ptr<VScrollBar> m_vScrollBar;
    std::unique_ptr<EditBox> m_editBox;
    mutable CachedList<char*> m_names;  // owned; the settings without "." in their name, sorted
};
