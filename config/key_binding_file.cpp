#include "config/key_binding_file.h"

#include "lib/debug_utils.h"
#include "lib/key_codes.h"
#include "lib/problem_list.h"
#include "lib/string_utils.h"
#include "lib/text_file_reader.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// More digits than any function key has; the value stops growing there.
constexpr int kLargestFunctionNumber = 1000;

struct ModifierPrefix {
    const char* text;
    uint8_t bit;
};

constexpr ModifierPrefix kModifierPrefixes[] = {
    {"Ctrl+", KeyModifier::Ctrl},
    {"Shift+", KeyModifier::Shift},
    {"Alt+", KeyModifier::Alt},
};

bool IsWhiteSpace(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where one line of one file is read; names the place in every complaint.
class LineParser
{
public:
    LineParser(const char* path, int lineNumber, KeyboardShortcut& binding)
        : m_path(path), m_lineNumber(lineNumber), m_binding(binding)
    {
    }

    void Token(const char* token)
    {
        if (StringStartsWithNoCase(token, "key=")) {
            KeySpec(token + strlen("key="));
        } else if (StringStartsWithNoCase(token, "object=")) {
            Object(token + strlen("object="));
        } else if (StringStartsWithNoCase(token, "command=")) {
            Command(token + strlen("command="));
        } else if (StringStartsWithNoCase(token, "flags=")) {
            Flag(token + strlen("flags="));
        } else if (StringStartsWithNoCase(token, "focus=")) {
            m_binding.m_focus = token + strlen("focus=");
        } else {
            Argument(token);
        }
    }

    // The checks made once the whole line is read, in this order.
    void EndOfLine()
    {
        Check(m_binding.m_key != 0, "invalid key spec");
        Check(!m_binding.m_object.empty(), "invalid object spec");
        Check(!m_binding.m_command.empty(), "invalid command spec");
    }

    // The complaint about the line's first problem, naming the file and line; empty when the
    // line is good.
    const std::string& Problem() const { return m_problem; }

    // Notes the line's first problem; answers the condition.
    bool Check(bool condition, const char* problem)
    {
        if (!condition && m_problem.empty()) {
            m_problem = std::string("Keyboard shortcut - ") + problem + "\nIn file '" + m_path +
                        "'\nAt line " + std::to_string(m_lineNumber);
        }
        return condition;
    }

private:
    // Modifier prefixes, then the key. A name is taken up to the next white space or the end
    // of the token, so names made of punctuation ("/", "=") are read whole.
    void KeySpec(const char* spec)
    {
        const char* position = spec;
        while (*position && !IsWhiteSpace(*position)) {
            if (SkipModifierPrefix(position)) {
                continue;
            }
            if (StringEqualsNoCase(position, "tab")) {
                m_binding.m_key = KeyCode::Tab;
                position += strlen("tab");
            } else if ((*position == 'f' || *position == 'F') && IsDigit(position[1])) {
                FunctionKey(position);
            } else {
                KeyName(position);
            }
        }
    }

    bool SkipModifierPrefix(const char*& position)
    {
        for (const ModifierPrefix& prefix : kModifierPrefixes) {
            if (StringStartsWithNoCase(position, prefix.text)) {
                m_binding.m_modifiers |= prefix.bit;
                position += strlen(prefix.text);
                return true;
            }
        }
        return false;
    }

    // "F" and a number n is function key n (F1 is key 112); the letter and at most two digits
    // are used up.
    void FunctionKey(const char*& position)
    {
        int number = 0;
        for (const char* digit = position + 1; IsDigit(*digit); ++digit) {
            if (number < kLargestFunctionNumber) {
                number = number * 10 + (*digit - '0');
            }
        }
        m_binding.m_key = static_cast<uint8_t>(KeyCode::F(number));
        ++position;
        for (int i = 0; i < 2 && IsDigit(*position); ++i) {
            ++position;
        }
    }

    void KeyName(const char*& position)
    {
        const char* end = position;
        while (*end && !IsWhiteSpace(*end)) {
            ++end;
        }
        const std::string name(position, end);
        const int key = GetKeyId(name.c_str());
        if (Check(key >= 0, "invalid key spec")) {
            m_binding.m_key = static_cast<uint8_t>(key);
        }
        position = end;
    }

    // A double quote right after the "=" and one at the end are dropped.
    void Object(const char* value)
    {
        if (!Check(!IsWhiteSpace(*value), "invalid object spec")) {
            return;
        }
        std::string name = value;
        if (!name.empty() && name.front() == '"') {
            name.erase(0, 1);
        }
        if (!name.empty() && name.back() == '"') {
            name.pop_back();
        }
        m_binding.m_object = name;
    }

    void Command(const char* value)
    {
        if (Check(!IsWhiteSpace(*value), "invalid command spec")) {
            m_binding.m_command = value;
        }
    }

    void Flag(const char* value)
    {
        if (!Check(!IsWhiteSpace(*value), "invalid flags spec")) {
            return;
        }
        if (StringEqualsNoCase(value, "upEvent")) {
            m_binding.m_flags |= KeyBindingFlag::UpEvent;
        } else if (StringEqualsNoCase(value, "passThrough")) {
            m_binding.m_flags |= KeyBindingFlag::PassThrough;
        } else {
            Check(false, "unrecognized flag");
        }
    }

    // A second argument replaces the first.
    void Argument(const char* token)
    {
        Check(!m_binding.m_arguments, "too many arguments");
        m_binding.m_arguments = token;
    }

    const char* m_path;
    int m_lineNumber;
    KeyboardShortcut& m_binding;
    std::string m_problem;
};

}  // namespace

std::vector<std::unique_ptr<KeyboardShortcut>> ReadKeyBindingFile(const char* path)
{
    std::vector<std::unique_ptr<KeyboardShortcut>> bindings;
    ProblemList problems;
    TextFileReader reader(path);
    if (!reader.IsOpen()) {
        ReleaseAssert(false, "Couldn't open '%s'", path);
        return bindings;
    }
    while (reader.ReadLine()) {
        if (!reader.HasMoreTokens()) {
            continue;
        }
        auto binding = std::make_unique<KeyboardShortcut>();
        LineParser line(path, reader.m_lineNum, *binding);
        line.Check(!reader.LineWasCut(), "line too long");
        while (const char* token = reader.GetNextToken()) {
            line.Token(token);
        }
        line.EndOfLine();
        if (line.Problem().empty()) {
            bindings.push_back(std::move(binding));
        } else {
            problems.Add(line.Problem());
        }
    }
    problems.Warn();
    return bindings;
}
