#include "editor/settings_view.h"

#include "command/command_result.h"
#include "config/prefs_manager.h"
#include "config/setting_rows.h"
#include "editor/highlighter_language.h"
#include "gui/edit_box.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "gui/smooth_scroll.h"
#include "gui/status_bar.h"
#include "gui/vscroll_bar.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "lib/string_utils.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kValueColumn = 300;
constexpr int kLanguageIndent = 14;

const LanguageSettings* LanguageOfRow(const char* row)
{
    const char* dot = strchr(row, '.');
    return dot ? FindLanguageByName(dot + 1) : nullptr;
}

bool IsPerLanguage(const char* name)
{
    const Setting* setting = g_prefsManager ? g_prefsManager->m_settings.GetData(name, nullptr)
                                            : nullptr;
    return setting && setting->m_perLanguage;
}

int LineHeight()
{
    return std::max(1, g_propFont.m_charHeight);
}

}  // namespace

SettingsView::SettingsView(const char* name, Widget* parent)
    : Widget(name, parent, 20, 20),
      m_vScrollBar(std::make_unique<VScrollBar>(this)),
      m_editBox(std::make_unique<EditBox>("EditBox", this))
{
    m_vScrollBar->SetPosition(0);
    m_vScrollBar->m_wheelStep = 30 * g_propFont.m_charHeight;
    if (g_prefsManager) {
        // Sorted ignoring case; equal names keep the table's order.
        const auto& settings = g_prefsManager->m_settings;
        for (int slot = 0; slot < settings.Size(); ++slot) {
            if (!settings.ValidIndex(slot) || strchr(settings.GetName(slot), '.')) {
                continue;
            }
            const char* setting = settings.GetName(slot);
            int at = 0;
            while (at < m_names.Size() && strcasecmp(m_names.GetData(at), setting) <= 0) {
                ++at;
            }
            m_names.PutDataAtIndex(StrDup(setting), at);
        }
    }
    if (m_names.Size() > 0) {
        m_selected = m_names.GetData(0);
    }
}

SettingsView::~SettingsView()
{
    m_names.EmptyAndDelete();
}

template <class Visit>
void SettingsView::ForEachRow(Visit visit) const
{
    for (int i = 0; i < m_names.Size(); ++i) {
        const char* name = m_names.GetData(i);
        if (!visit(std::string(name))) {
            return;
        }
        if (!IsPerLanguage(name)) {
            continue;
        }
        for (const auto& language : g_syntaxLanguages) {
            if (!visit(std::string(name) + "." + language->m_name)) {
                return;
            }
        }
    }
}

int SettingsView::RowCount() const
{
    int count = 0;
    ForEachRow([&count](const std::string&) {
        ++count;
        return true;
    });
    return count;
}

std::string SettingsView::RowName(int row) const
{
    std::string found;
    int at = 0;
    ForEachRow([&](const std::string& name) {
        if (at++ == row) {
            found = name;
            return false;
        }
        return true;
    });
    return found;
}

std::string SettingsView::DisplayValue(const char* row) const
{
    return g_prefsManager ? SettingRowValue(*g_prefsManager, LanguageOfRow(row), row) : "";
}

bool SettingsView::HandlesCommand(const char* command)
{
    return IsAmong(command, {"VScroll", "VScrollLine", "CursorUp", "CursorDown", "PageUp",
                             "PageDown", "EditBoxReturn", "CancelEdit"}) ||
           (m_editing && m_editBox->HandlesCommand(command));
}

char* SettingsView::HandleCommand(const char* sender, const char* command, const char* arguments)
{
    const char* text = arguments ? arguments : "";
    if (StringEqualsNoCase(command, "VScroll") || StringEqualsNoCase(command, "VScrollLine")) {
        const bool lines = StringEqualsNoCase(command, "VScrollLine");
        const double step = lines ? std::max(1, g_mainFont.m_charHeight) : 1;
        // The wheel and the scroll bar stay within the list.
        m_scrollTarget = std::clamp(m_scrollTarget + ParseDecimal(text) * step, 0.0,
                                    std::max(0.0, static_cast<double>(m_vScrollBar->Total())));
        RequestFrames();
    } else if (StringEqualsNoCase(command, "PageUp")) {
        m_scrollTarget = std::max(0.0, m_scrollTarget - m_height);
        RequestFrames();
    } else if (StringEqualsNoCase(command, "PageDown")) {
        m_scrollTarget += m_height;
        RequestFrames();
    } else if (StringEqualsNoCase(command, "EditBoxReturn")) {
        CommitEdit();
    } else if (StringEqualsNoCase(command, "CancelEdit")) {
        m_editing = false;
        RequestFrames();
    } else if (StringEqualsNoCase(command, "CursorUp") || StringEqualsNoCase(command, "CursorDown")) {
    } else if (m_editing) {
        return m_editBox->HandleCommand(sender, command, arguments);
    } else {
        return nullptr;
    }
    return g_nothing;
}

Widget* SettingsView::GetWidgetByName(const char* name)
{
    if (StringEqualsNoCase(name, m_editBox->GetName())) {
        return m_editBox.get();
    }
    return Widget::GetWidgetByName(name);
}

void SettingsView::StartEditing()
{
    m_editing = true;
    m_editBox->SetText(g_prefsManager ? SettingRowEditText(*g_prefsManager, m_selected.c_str()).c_str()
                                      : "");
    RequestFrames();
}

void SettingsView::CommitEdit()
{
    m_editing = false;
    // The Enter that stored the value does not start the next edit in the same frame.
    g_keyDowns[KeyCode::Enter] = 0;
    if (!g_prefsManager) {
        return;
    }
    const std::string typed = m_editBox->GetText();
    if (!CommitSettingRow(*g_prefsManager, LanguageOfRow(m_selected.c_str()), m_selected.c_str(),
                          typed.c_str()) &&
        g_statusBar) {
        g_statusBar->ShowError("'%s' is not a value %s can take", typed.c_str(), m_selected.c_str());
    }
    AfterChange(m_selected.c_str());
    RequestFrames();
}

void SettingsView::AfterChange(const char* row)
{
    if (g_guiManager && StringStartsWithNoCase(row, "Gui") && strstr(row, "Colour")) {
        g_guiManager->LoadColours();
    }
}

void SettingsView::Advance()
{
    m_vScrollBar->Advance();
    const double rate = g_prefsManager ? g_prefsManager->GetFloat("ScrollRate") * 3.0 : 0.0;
    double noHorizontalScroll = 0.0;
    if (SmoothScroll(m_scroll, m_scrollTarget, noHorizontalScroll, 0.0, rate, g_advanceTime)) {
        m_scroll = std::max(0.0, m_scroll);
        RequestFrames();
    }
    if (m_editing) {
        m_editBox->Update();
    } else if (g_keyDowns[KeyCode::Enter] && g_guiManager && g_guiManager->m_focus == this) {
        // Enter typed into a document while the page is in view is the document's.
        StartEditing();
    }
}

void SettingsView::DrawRow(int x, int y, const char* row)
{
    const int h = LineHeight();
    const bool selected = StringEqualsNoCase(row, m_selected.c_str());
    const InputManager* input = g_inputManager;
    if (input && input->m_lmbUnClicked && ContainsPoint(input->m_mouseX, input->m_mouseY) &&
        !m_vScrollBar->ContainsPoint(input->m_mouseX, input->m_mouseY) && y < input->m_mouseY &&
        input->m_mouseY < y + h) {
        if (selected) {
            StartEditing();
        } else {
            m_selected = row;
            m_editing = false;
            RequestFrames();
        }
    }
    const auto& colours = g_guiManager->m_colours;
    if (selected) {
        const bool focused = g_guiManager->m_focus == this && input && input->m_windowHasFocus;
        DrawFilledBox(x, y, m_width - m_vScrollBar->m_width, h,
                      colours[focused ? GuiColour::SelectionBlock : GuiColour::UnfocusedSelection]);
    }
    const bool languageRow = strchr(row, '.') != nullptr;
    g_propFont.DrawText(static_cast<float>(x + (languageRow ? kLanguageIndent : 4)),
                        static_cast<float>(y), row, static_cast<int>(strlen(row)));
    if (m_editing && selected) {
        // The editor reaches towards the scroll bar, so that a long value stays readable.
        const int width = std::max(100, m_width - m_vScrollBar->m_width - kValueColumn - 8);
        m_editBox->SetRect(x + kValueColumn - 3, y - 2, width, h + 4);
        m_editBox->Draw(true);
        SetTextColour(colours[GuiColour::TextNormal]);
        return;
    }
    const std::string value = DisplayValue(row);
    g_propFont.DrawText(static_cast<float>(x + kValueColumn), static_cast<float>(y), value.c_str(),
                        static_cast<int>(value.size()));
}

void SettingsView::Render()
{
    if (!g_guiManager) {
        return;
    }
    const int h = LineHeight();
    const int barWidth = m_vScrollBar->m_width;
    g_guiManager->FillBackground(m_left, m_top, m_width, m_height, g_guiManager->m_focus == this);
    int y = static_cast<int>(m_top + 2 - m_scroll);
    {
        ScopedClip clip(m_left, m_top, m_width, m_height);
        SetTextColour(g_guiManager->m_colours[GuiColour::TextNormal]);
        // Only the rows within a line of the view are drawn.
        ForEachRow([&](const std::string& row) {
            if (m_top - h <= y && y <= m_top + m_height) {
                DrawRow(m_left, y, row.c_str());
            }
            y += h;
            return true;
        });
    }
    m_vScrollBar->SetRect(m_left + m_width - barWidth, m_top, barWidth, m_height - barWidth);
    m_vScrollBar->SetTotal(static_cast<int>(y - m_top + m_scroll));
    m_vScrollBar->SetPage(m_height - 30);
    m_vScrollBar->Render();
    m_vScrollBar->SetPosition(static_cast<int>(m_scrollTarget));
}
