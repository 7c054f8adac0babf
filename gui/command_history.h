#pragma once

#include "command/command_sender.h"
#include "command/macro_recorder.h"
#include "gui/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Arguments as the Commands page shows them: the font has no picture for a tab or a line break,
// so "insert_text" with a lone Tab or Enter shows the key's name, and control characters inside
// a longer text show as <Tab>, <Enter> or <0x1B>.
std::string ShownArguments(std::string_view arguments);

class IconButton;
class VScrollBar;

// One logged command; names and command words are indexes into the history's tables.
struct CommandHistoryEntry {
    uint16_t m_sender = 0;
    uint16_t m_object = 0;
    uint16_t m_command = 0;
    std::optional<std::string> m_arguments;
};

// The "Commands" page: every command the router delivers is logged here before it runs, in a
// ring of the last 1024, and handed to the macro recorder, which the page's commands drive.
class CommandHistory : public Widget, public CommandRecorder
{
public:
    static constexpr int kRingSize = 1024;

    CommandHistory(const char* name, Widget* parent);
    ~CommandHistory() override;

    void RecordCommand(const char* sender, const char* object, const char* command,
                       const char* arguments) override;

    // "VScroll", "ToggleMacroRecording" and "PlayMacro"; every command answers "nothing".
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    void Advance() override;
    void Render() override;

    int Count() const { return m_count; }
    int NextSlot() const { return m_nextSlot; }
    bool IsRecording() const { return m_macro.IsRecording(); }
    int MacroLength() const { return m_macro.Length(); }
    // The names of a logged command, as first spelt; the arguments are null when there were
    // none.
    const char* SenderAt(int slot) const { return Name(m_ring[slot].m_sender); }
    const char* ObjectAt(int slot) const { return Name(m_ring[slot].m_object); }
    const char* CommandAt(int slot) const;
    const char* ArgumentsAt(int slot) const;
    // Where a column of the list starts (0 sender, 1 object, 2 command, 3 arguments), in pixels
    // from the list's left edge, as last drawn.
    int ColumnLeft(int column) const { return m_columnLeft[column]; }

    double m_scroll = 0.0;
    double m_scrollTarget = 0.0;

private:
    // The index of the first entry equal to the text ignoring case, after adding the text
    // when there is none. A full table answers its last entry.
    static uint16_t Intern(std::vector<std::string>& table, const char* text);
    const char* Name(uint16_t index) const { return m_names[index].c_str(); }
    void ScrollSmoothly();
    // Columns are 150 pixels apart, or wider where a logged text would otherwise run into the
    // next column.
    void PlaceColumns();

    std::vector<std::string> m_names;
    std::vector<std::string> m_commands;
    // The drawn widths of the names and command words, measured once each.
    std::vector<int> m_nameWidths;
    std::vector<int> m_commandWidths;
    std::array<int, 4> m_columnLeft{};
    std::unique_ptr<CommandHistoryEntry[]> m_ring;
    int m_nextSlot = 0;
    int m_count = 0;
    MacroRecorder m_macro;
    std::unique_ptr<IconButton> m_closeButton;
    std::unique_ptr<VScrollBar> m_vScrollBar;
};
