#include "config/widget_history.h"

#include "command/command_sender.h"
#include "config/state_file_lines.h"
#include "lib/problem_list.h"
#include "lib/string_utils.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

WidgetHistory* g_widgetHistory = nullptr;

namespace {

// The table holds at most kMaxKeys; the file may fill half of it, which leaves the other half
// to the keys the editor adds while it runs.
constexpr int kMaxKeysRead = WidgetHistory::kMaxKeys / 2;

// The key of an entry line: its first run of letters and digits, and where that run ends.
std::string KeyOfLine(const std::string& line, size_t* end)
{
    size_t start = 0;
    while (start < line.size() && !IsLetterOrDigit(line[start])) {
        ++start;
    }
    *end = start;
    while (*end < line.size() && IsLetterOrDigit(line[*end])) {
        ++*end;
    }
    return line.substr(start, *end - start);
}

std::string WrittenForm(const std::string& key, const HistoryValue& value)
{
    char number[64];
    switch (value.m_type) {
    case HistoryValue::Int:
        snprintf(number, sizeof(number), "%d", value.m_int);
        return key + " = " + number;
    case HistoryValue::Float:
        // Floats are only ever read, so their own text is written back unrounded.
        break;
    case HistoryValue::String:
        break;
    }
    return key + " = " + value.m_text;
}

}  // namespace

WidgetHistory::WidgetHistory(const char* path)
    : CommandReceiver("WidgetHistory"), m_filename(path)
{
    g_commandSender.RegisterReceiver(this);
    std::vector<std::string> lines;
    ProblemList problems;
    if (!ReadStateFileLines(m_filename, &lines, &problems)) {
        return;
    }
    for (size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        if (IsCommentOrBlankLine(line)) {
            m_lines.push_back(line);
            continue;
        }
        size_t keyEnd;
        const std::string key = KeyOfLine(line, &keyEnd);
        // The character after the key separates it; then white space and "=" may follow.
        size_t at = keyEnd < line.size() ? keyEnd + 1 : keyEnd;
        while (at < line.size() && (isspace(static_cast<unsigned char>(line[at])) || line[at] == '=')) {
            ++at;
        }
        // Look-ups find a key's first line, so later lines for it add nothing but would be
        // written out again at every save.
        if (m_values.GetIndex(key.c_str()) >= 0) {
            m_lines.push_back(line);
            continue;
        }
        if (m_count >= kMaxKeysRead) {
            problems.Add("'" + m_filename + "' holds more than " + std::to_string(kMaxKeysRead) +
                         " entries: left out " + Excerpt(line));
            continue;
        }
        m_values.PutData(key.c_str(), new HistoryValue(ParseValue(line.substr(at))));
        ++m_count;
        m_lines.push_back(line);
    }
    problems.Warn();
}

WidgetHistory::~WidgetHistory()
{
    g_commandSender.UnregisterReceiver(this);
    m_values.EmptyAndDelete();
}

HistoryValue WidgetHistory::ParseValue(const std::string& text)
{
    HistoryValue value;
    value.m_type = HistoryValue::String;
    value.m_text = text;
    if (text.empty() || !(text[0] == '-' || isdigit(static_cast<unsigned char>(text[0])))) {
        return value;
    }
    int dots = 0;
    for (char c : text) {
        if (c == '.') {
            ++dots;
        } else if (c != '-' && !isdigit(static_cast<unsigned char>(c))) {
            return value;
        }
    }
    if (dots == 0) {
        value.m_type = HistoryValue::Int;
        value.m_int = ParseDecimal(text.c_str());
    } else if (dots == 1) {
        value.m_type = HistoryValue::Float;
        value.m_float = strtof(text.c_str(), nullptr);
    }
    return value;
}

int WidgetHistory::GetInt(const char* key, int defaultValue)
{
    const HistoryValue* value = m_values.GetData(key, nullptr);
    return value && value->m_type == HistoryValue::Int ? value->m_int : defaultValue;
}

// Every value keeps its text, so a text that happens to look like a number (an edit box's
// "42") is found again as the text it was stored as.
const char* WidgetHistory::GetString(const char* key, const char* defaultValue)
{
    const HistoryValue* value = m_values.GetData(key, nullptr);
    return value ? value->m_text.c_str() : defaultValue;
}

void WidgetHistory::SetInt(const char* key, int value)
{
    HistoryValue* existing = m_values.GetData(key, nullptr);
    if (!existing) {
        if (m_count >= kMaxKeys) {
            return;
        }
        auto added = std::make_unique<HistoryValue>();
        existing = added.get();
        m_values.PutData(key, added.release());
        ++m_count;
    }
    existing->m_int = value;
    if (existing->m_type == HistoryValue::Int) {
        existing->m_text = std::to_string(value);
    }
}

// The value becomes a text, whatever it was: a number-like text stored over a number is
// written back as given, not as the old number.
void WidgetHistory::SetString(const char* key, const char* text)
{
    HistoryValue* existing = m_values.GetData(key, nullptr);
    if (existing) {
        existing->m_type = HistoryValue::String;
        existing->m_text = text;
        return;
    }
    if (m_count >= kMaxKeys) {
        return;
    }
    auto added = std::make_unique<HistoryValue>();
    added->m_type = HistoryValue::String;
    added->m_text = text;
    m_values.PutData(key, added.release());
    ++m_count;
}

void WidgetHistory::Save()
{
    ClearWrittenMarks(m_values);
    StateFileWriter writer(m_filename);
    if (!writer.IsOpen()) {
        return;
    }
    auto writeLine = [&writer](const std::string& text) { writer.WriteLine(text); };

    for (const std::string& line : m_lines) {
        size_t keyEnd = 0;
        const std::string key = IsCommentOrBlankLine(line) ? std::string() : KeyOfLine(line, &keyEnd);
        HistoryValue* value = key.empty() ? nullptr : m_values.GetData(key.c_str(), nullptr);
        if (!value || keyEnd == line.size()) {
            writeLine(line);
        } else if (!value->m_written) {
            writeLine(WrittenForm(key, *value));
            value->m_written = true;
        }
    }
    for (int slot = 0; slot < m_values.Size(); ++slot) {
        if (m_values.ValidIndex(slot) && !m_values.GetData(slot)->m_written) {
            writeLine(WrittenForm(m_values.GetName(slot), *m_values.GetData(slot)));
        }
    }
    writer.Commit();
}

char* WidgetHistory::HandleCommand(const char*, const char* command, const char* arguments)
{
    if (StringEqualsNoCase(command, "GetInt") && arguments) {
        return NewIntString(GetInt(arguments, 0));
    }
    return g_nothing;
}
