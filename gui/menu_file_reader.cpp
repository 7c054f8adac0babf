/*
 * Turns the text lines of a menu file into menus and items on a MenuBar. LoadMenuFile gives each
 * line that has tokens a fresh MenuLine, feeds it the tokens in order, and lets EndOfLine decide
 * whether an item is added. Nothing carries over between lines except what the bar already holds,
 * so the order of the file decides which item wins a hotkey. A line's first complaint both blocks
 * its item and goes into the list that is shown after the last line.
 */
#include "gui/menu_file_reader.h"

#include "gui/menu_bar.h"
#include "lib/debug_utils.h"
#include "lib/problem_list.h"
#include "lib/string_utils.h"
#include "lib/text_file_reader.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// The item being read from one line, and the menu the line names.
class MenuLine
{
public:
    MenuLine(MenuBar& bar, const TextFileReader& reader)
        : m_bar(bar), m_path(reader.m_filename), m_lineNumber(reader.m_lineNum)
    {
    }

    // Prefixes match in either case. A token with none of them is taken as the item's arguments,
    // and a second such token makes the line bad.
    void Token(const char* token)
    {
        if (StringStartsWithNoCase(token, "menu=")) {
            MenuTitle(token + strlen("menu="));
        } else if (StringStartsWithNoCase(token, "label=")) {
            Label(token + strlen("label="));
        } else if (StringStartsWithNoCase(token, "key=")) {
            Hotkey(token + strlen("key="));
        } else if (StringStartsWithNoCase(token, "object=")) {
            m_item.m_object = token + strlen("object=");
        } else if (StringStartsWithNoCase(token, "command=")) {
            m_item.m_command = token + strlen("command=");
        } else {
            Check(!m_item.m_arguments, "Bad menu definition - too many arguments");
            m_item.m_arguments = token;
        }
    }

    // Adds the line's item, unless the line is bad. A line without a label only names its
    // menu.
    void EndOfLine()
    {
        // Tests whether a label was given, not whether it has text: a separator has an empty label
        // and is still added.
        if (!m_label) {
            return;
        }
        m_item.m_label = *m_label;
        // A failure here fills m_problem, so the return below also keeps a null m_menu from being
        // dereferenced.
        Check(m_menu != nullptr, "MenuItem specified without stating which menu it belongs to");
        if (!m_problem.empty()) {
            return;
        }
        if (m_item.HasHotkey()) {
            DropClashingHotkey();
        }
        m_menu->AddItem(std::move(m_item));
    }

    // Notes the line's first problem, naming the file and line; answers the condition.
    bool Check(bool condition, const char* problem)
    {
        if (!condition && m_problem.empty()) {
            m_problem = std::string(problem) + "\nIn file '" + m_path + "'\nAt line " +
                        std::to_string(m_lineNumber);
        }
        return condition;
    }

    // The complaint about the line's first problem; empty when the line is good.
    const std::string& Problem() const { return m_problem; }

private:
    void MenuTitle(const char* title)
    {
        m_menu = m_bar.FindMenu(title);
        if (!m_menu) {
            auto menu = std::make_unique<Menu>(title, &m_bar);
            // Taken before the move, because the pointer must outlast the handover to the bar.
            m_menu = menu.get();
            m_bar.AddMenu(std::move(menu));
        }
    }

    void Label(const char* value)
    {
        std::string label = value;
        // Compared with any quotes still on, so label="separator" gives an ordinary item with that
        // text.
        if (StringEqualsNoCase(value, "separator")) {
            label.clear();
        } else if (label.size() >= 2 && label.front() == '"' && label.back() == '"') {
            label = label.substr(1, label.size() - 2);
        }
        m_label = std::move(label);
    }

    // An index outside the label is kept as read, but it underlines nothing and answers no
    // letter.
    void Hotkey(const char* value)
    {
        Check(m_label.has_value(), "MenuItem key must be defined after label");
        const int index = ParseDecimal(value);
        const int length = m_label ? static_cast<int>(m_label->size()) : 0;
        // For the label "Save As..." the length is 10, so -1 to 9 pass: 5 underlines the A and -1
        // means no hotkey.
        Check(index >= -1 && index < length,
              "MenuItem key character must be a valid index into the label");
        m_item.m_hotkeyIndex = index;
    }

    // The first item of a menu keeps a contested letter.
    void DropClashingHotkey()
    {
        const char letter = m_item.HotkeyLetter();
        const MenuItem* existing = letter ? m_menu->FindItemByHotkey(letter) : nullptr;
        if (!existing) {
            return;
        }
        // A clash on the label's first letter (index 0) loses its hotkey without a message.
        if (m_item.m_hotkeyIndex >= 1) {
            DebugOut("Two %s menu items found with same hotkey: %s and %s use %c\n",
                     m_menu->m_title.c_str(), m_item.m_label.c_str(), existing->m_label.c_str(),
                     letter);
        }
        m_item.m_hotkeyIndex = -1;
    }

    MenuBar& m_bar;
    // Borrowed from the reader, which must outlive this object.
    const char* m_path;
    int m_lineNumber;
    Menu* m_menu = nullptr;
    std::optional<std::string> m_label;
    MenuItem m_item;
    std::string m_problem;
};

}  // namespace

void LoadMenuFile(MenuBar& bar, const char* path)
{
    TextFileReader reader(path);
    if (!reader.IsOpen()) {
        ReleaseAssert(false, "Couldn't open '%s'", path);
        return;
    }
    ProblemList problems;
    while (reader.ReadLine()) {
        if (!reader.HasMoreTokens()) {
            continue;
        }
        MenuLine line(bar, reader);
        // Checked before the tokens, so a cut line is reported as too long and not by whatever its
        // broken end causes.
        line.Check(!reader.LineWasCut(), "Bad menu definition - line too long");
        while (const char* token = reader.GetNextToken()) {
            line.Token(token);
        }
        line.EndOfLine();
        if (!line.Problem().empty()) {
            problems.Add(line.Problem());
        }
    }
    problems.Warn();
}
