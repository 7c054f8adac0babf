/*
 * Holds the items of one drop-down menu, measures them, and turns keys and mouse into a command
 * for the chosen item's receiver. Items are added first, then SetRect places them and sizes the
 * menu, and Advance runs the selection each frame. Arrow keys and mouse share m_selected, where -1
 * means nothing is selected. Whether an item can be chosen is asked of GetMenuItemState at each
 * use instead of being stored. Activate is the common end of every choice and may lead to the
 * menu's own destruction, so Advance touches no member after it.
 */
#include "gui/menu.h"

#include "command/command_sender.h"
#include "config/keyboard_shortcut_manager.h"
#include "gui/gui_manager.h"
#include "gui/menu_bar.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <cctype>
#include <utility>

namespace {

int TextWidth(const std::string& text)
{
    return g_propFont.GetTextWidth(text.c_str(), static_cast<int>(text.size()));
}

// The casts keep bytes above 127 from reaching tolower as negative values, which it does not
// accept.
bool SameLetter(char a, char b)
{
    return tolower(static_cast<unsigned char>(a)) == tolower(static_cast<unsigned char>(b));
}

// "Alt+", "Ctrl+" and "Shift+" in that order, then the key's name.
std::string DescribeKey(const KeyboardShortcut& binding)
{
    std::string text;
    if (binding.m_modifiers & KeyModifier::Alt) {
        text += "Alt+";
    }
    if (binding.m_modifiers & KeyModifier::Ctrl) {
        text += "Ctrl+";
    }
    if (binding.m_modifiers & KeyModifier::Shift) {
        text += "Shift+";
    }
    return text + GetKeyName(binding.m_key);
}

std::optional<std::string> Copy(const char* text)
{
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// The pointer is valid only as long as the optional it came from is alive and unchanged.
const char* Text(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

}  // namespace

Menu::Menu(const char* title, Widget* parent)
    : Widget(title, parent, 20, 20), m_title(title)
{
}

Menu::~Menu()
{
    // The bar is told before the menu goes, while the reference is still good.
    if (m_menuBar) {
        m_menuBar->Forget(*this);
    }
}

void Menu::AddItem(MenuItem item)
{
    // The shortcut text is looked up once, here, so a binding added or changed later does not show
    // on this item. Separators lack an object and a command and skip the lookup.
    if (item.m_object && item.m_command && g_keyboardShortcutManager) {
        const KeyboardShortcut* binding = g_keyboardShortcutManager->FindBinding(
            item.m_object->c_str(), item.m_command->c_str(), Text(item.m_arguments));
        if (binding) {
            item.m_shortcutText = DescribeKey(*binding);
            const int width = TextWidth(*item.m_shortcutText);
            if (width > m_shortcutWidth) {
                m_shortcutWidth = width;
            }
        }
    }
    m_items.push_back(std::move(item));
}

void Menu::AddItem(const char* label, const char* object, const char* command,
                   const char* arguments, int hotkeyIndex)
{
    MenuItem item;
    item.m_label = label ? label : "";
    item.m_object = Copy(object);
    item.m_command = Copy(command);
    item.m_arguments = Copy(arguments);
    item.m_hotkeyIndex = hotkeyIndex;
    AddItem(std::move(item));
}

void Menu::AddSeparator()
{
    AddItem(MenuItem{});
}

// Goes by the item's stored label and ignores whether it is enabled; the first match wins.
MenuItem* Menu::FindItemByHotkey(char character)
{
    for (MenuItem& item : m_items) {
        const char letter = item.HotkeyLetter();
        if (letter != '\0' && SameLetter(letter, character)) {
            return &item;
        }
    }
    return nullptr;
}

// Unlike FindItemByHotkey, uses the label and enabled state the item has now, so a greyed item
// does not block a later one with the same letter.
MenuItem* Menu::FindChoosableByHotkey(char character)
{
    for (MenuItem& item : m_items) {
        const MenuItemState state = GetMenuItemState(item);
        const char letter = state.HotkeyLetter();
        if (state.m_enabled && letter != '\0' && SameLetter(letter, character)) {
            return &item;
        }
    }
    return nullptr;
}

bool Menu::ContainsMouse() const
{
    if (!g_inputManager) {
        return false;
    }
    const int x = g_inputManager->m_mouseX;
    const int y = g_inputManager->m_mouseY;
    return m_titleLeft <= x && x < m_titleLeft + m_width && m_top <= y && y < m_top + m_height;
}

// The size passed in is ignored, as the menu sizes itself. LayoutItems has to run before
// MenuHeight, which reads the last item's m_y.
void Menu::SetRect(int left, int top, int, int)
{
    m_titleLeft = left;
    m_left = left;
    m_top = top;
    LayoutItems();
    m_width = MenuWidth();
    m_height = MenuHeight();
}

// Choosable items are a full line high, separators half a line.
void Menu::LayoutItems()
{
    // With a character height of 16 a line is 20, so an item, a separator and an item sit at 0, 20
    // and 30, and MenuHeight gives 30 + 16 + 9 = 55.
    const int line = g_propFont.m_charHeight + 4;
    int y = 0;
    for (MenuItem& item : m_items) {
        item.m_y = y;
        y += item.m_object && item.m_command ? line : line / 2;
    }
}

// Room for the widest current label and the widest shortcut, even when they belong to different
// items, plus 30 pixels: labels up to 80 and shortcuts up to 50 give 160.
int Menu::MenuWidth() const
{
    int widest = 0;
    for (const MenuItem& item : m_items) {
        const int width = TextWidth(GetMenuItemState(item).m_label);
        if (width > widest) {
            widest = width;
        }
    }
    return widest + m_shortcutWidth + 30;
}

// A menu without items is as high as one empty line.
int Menu::MenuHeight() const
{
    const int lastY = m_items.empty() ? 0 : m_items.back().m_y;
    return lastY + g_propFont.m_charHeight + 9;
}

int Menu::ItemUnderMouse() const
{
    if (!g_inputManager) {
        return -1;
    }
    const int y = g_inputManager->m_mouseY;
    const int lineHeight = g_propFont.m_charHeight;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Each item's band starts 7 pixels below its m_y and is a full line high, so neighbouring
        // items meet without a gap: with a character height of 16, items at 0 and 20 cover 7 to 26
        // and 27 to 46.
        const MenuItem& item = m_items[i];
        if (GetMenuItemState(item).m_enabled && m_top + item.m_y + 7 <= y &&
            y < m_top + item.m_y + lineHeight + 11) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Menu::Activate(const MenuItem& item)
{
    if (!item.m_object || !item.m_command) {
        return;
    }
    // The receiver may close the menu's owner, and the menu and this item with it.
    const std::string object = *item.m_object;
    const std::string command = *item.m_command;
    const std::optional<std::string> arguments = item.m_arguments;
    MenuBar* bar = m_menuBar;
    if (!bar && g_guiManager) {
        bar = dynamic_cast<MenuBar*>(g_guiManager->GetWidgetByName("MenuBar"));
    }
    // The menus close before the command goes out; the bar is not touched afterwards, since the
    // command may have removed it.
    if (bar) {
        bar->CloseAll();
    }
    SendCommandAndDiscard("MenuItem", object.c_str(), command.c_str(), Text(arguments));
}

void Menu::StepSelection(int step)
{
    const int count = static_cast<int>(m_items.size());
    bool anyChoosable = false;
    for (const MenuItem& item : m_items) {
        anyChoosable = anyChoosable || GetMenuItemState(item).m_enabled;
    }
    // A menu of separators and greyed items only has nothing to stop at.
    if (!anyChoosable) {
        return;
    }
    do {
        // Adding the count keeps a step up from the first item from going negative: with 5 items,
        // 0 goes to (0 + 5 - 1) % 5 = 4. The loop ends because a choosable item is known to exist
        // and single steps reach them all.
        m_selected = (m_selected + count + step) % count;
    } while (!GetMenuItemState(m_items[static_cast<size_t>(m_selected)]).m_enabled);
}

void Menu::Advance()
{
    if (!g_inputManager) {
        return;
    }
    const InputManager& input = *g_inputManager;
    if (g_guiManager && !g_guiManager->m_cursor.m_capture) {
        g_guiManager->m_cursor.m_capture = this;
    }

    if (g_keyDowns[KeyCode::Up]) {
        StepSelection(-1);
    } else if (g_keyDowns[KeyCode::Down]) {
        StepSelection(1);
    }

    // Only a moving mouse changes the selection, so a pointer at rest does not undo what the arrow
    // keys chose.
    if (input.m_mouseVelX != 0 || input.m_mouseVelY != 0) {
        if (ContainsMouse()) {
            // Over a separator or a greyed item nothing is selected, so a release there
            // chooses nothing.
            const int under = ItemUnderMouse();
            if (under != m_selected) {
                m_selected = under;
                RequestFrames();
            }
        } else {
            m_selected = -1;
        }
    }

    for (int i = 0; i < input.m_numKeysTyped; ++i) {
        if (MenuItem* item = FindChoosableByHotkey(static_cast<char>(input.m_keysTyped[i]))) {
            g_inputManager->KeepTypedForNextFrame(i + 1);
            Activate(*item);
            // Activate may have destroyed this menu, so neither the loop nor the code below may go
            // on.
            return;
        }
    }

    // The state is asked again because the item may have been greyed since it was selected. Acting
    // on the button's release lets a single press, drag and release choose an item.
    if (m_selected >= 0 && static_cast<size_t>(m_selected) < m_items.size() &&
        GetMenuItemState(m_items[static_cast<size_t>(m_selected)]).m_enabled &&
        (g_keyDowns[KeyCode::Enter] || input.m_lmbUnClicked)) {
        if (g_guiManager) {
            // Given up before Activate, after which the menu may no longer exist.
            g_guiManager->m_cursor.m_capture = nullptr;
        }
        Activate(m_items[static_cast<size_t>(m_selected)]);
    }
}
