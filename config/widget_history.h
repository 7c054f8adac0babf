#pragma once

#include "command/command_receiver.h"
#include "lib/hash_table.h"

#include <string>
#include <vector>

// One remembered value: its kind is read from its text when loaded.
struct HistoryValue {
    enum Type { String = 0, Float = 1, Int = 2 };

    Type m_type = Int;
    std::string m_text;
    int m_int = 0;
    float m_float = 0.0f;
    bool m_written = false;
};

// What widgets want to find again next run ("WidgetHistory"): window geometry, hidden states,
// sizes, edit-box texts. Kept in the home folder, written back in the file's own line order.
class WidgetHistory : public CommandReceiver
{
public:
    // The most keys the table can hold; a new key past them is not kept.
    static constexpr int kMaxKeys = 32768;

    // Reads the file. Lines past half of kMaxKeys keys, and lines too long for a state file,
    // are left out and will not be written back; one warning names the first of them.
    explicit WidgetHistory(const char* path);
    ~WidgetHistory();

    // The stored int; the default when the key is missing or holds something else.
    int GetInt(const char* key, int defaultValue);
    // The stored text of any value, numbers included; the default when the key is missing.
    const char* GetString(const char* key, const char* defaultValue);
    // An existing key keeps its kind; a new one is an int.
    void SetInt(const char* key, int value);
    // The key holds a text from now on, whatever it held before.
    void SetString(const char* key, const char* text);

    // Replaces the file whole or not at all.
    void Save();

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;

    // The kind and value a text stands for: a number when it starts with "-" or a digit and has
    // only digits, "-" and at most one "."; otherwise a string.
    static HistoryValue ParseValue(const std::string& text);

private:
    HashTable<HistoryValue*> m_values;  // owned
    std::string m_filename;
    std::vector<std::string> m_lines;
    int m_count = 0;  // keys in m_values
};

extern WidgetHistory* g_widgetHistory;
