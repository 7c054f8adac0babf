/*
 * Keeps named settings in a table, reads their values from a text file over the registered
 * defaults and writes them back in the file's own line order. Defaults have to be added before
 * Load, because a line is accepted only if its name, or the part before its ".", is already in the
 * table. Load keeps the accepted lines and comments in m_lines; Save walks them to put current
 * values in their old places, then appends the settings that had no line. The getters try a
 * language's value before the general one.
 */
#include "config/prefs_manager.h"

#include "command/command_sender.h"
#include "config/language_settings.h"
#include "config/state_file_lines.h"
#include "lib/debug_utils.h"
#include "lib/problem_list.h"
#include "lib/string_utils.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

PrefsManager* g_prefsManager = nullptr;

namespace {

constexpr int kValueBufferSize = 4096;
// Each "Name.language" line of the file is a setting of its own, and the settings' table holds
// at most 32768. The file may fill half of that, which leaves the rest to the settings the
// editor registers and the rows the Settings page adds.
constexpr int kMostLanguageSettingsRead = 16384;

bool IsWhiteSpace(char c)
{
    // The cast matters where char is signed: isspace is undefined for negative values other than
    // EOF, and bytes above 127 would be negative.
    return isspace(static_cast<unsigned char>(c)) != 0;
}

// A setting line: anything that is not a letter or digit, the name up to white space, white
// space, "=", white space, then the value (trailing white space included). False for a bad line.
bool SplitSettingLine(const std::string& line, std::string* name, std::string* value)
{
    size_t at = 0;
    while (at < line.size() && !IsLetterOrDigit(line[at])) {
        ++at;
    }
    const size_t nameStart = at;
    while (at < line.size() && !IsWhiteSpace(line[at])) {
        ++at;
    }
    *name = line.substr(nameStart, at - nameStart);
    // The name ran to the end of the line. "TabSize=4" fails here, because without white space
    // before the "=" the whole text is taken as the name; "TabSize =4" is accepted.
    if (at == line.size()) {
        return false;
    }
    while (at < line.size() && IsWhiteSpace(line[at])) {
        ++at;
    }
    if (at == line.size() || line[at] != '=') {
        return false;
    }
    ++at;
    while (at < line.size() && IsWhiteSpace(line[at])) {
        ++at;
    }
    // Nothing but white space after the "=" counts as a missing value.
    if (at == line.size()) {
        return false;
    }
    // A value is a C text: it ends at a NUL, and a carriage return left before one would be
    // taken for part of the line ending once the value is written back.
    *value = line.substr(at, line.find('\0', at) - at);
    while (!value->empty() && value->back() == '\r') {
        value->pop_back();
    }
    // Leading white space is already skipped, so the value can be empty here only when a NUL was
    // its first character.
    return !value->empty();
}

// The name a saved line stands for: the first run of letters, digits and "."; empty when the
// run reaches the end of the line (the line is then kept as it is).
std::string NameOfSavedLine(const std::string& line)
{
    // The "." is part of a name, so "TabSize.Lua = 2" gives "TabSize.Lua" and not the general
    // setting "TabSize".
    auto isNameChar = [](char c) { return IsLetterOrDigit(c) || c == '.'; };
    size_t start = 0;
    while (start < line.size() && !isNameChar(line[start])) {
        ++start;
    }
    size_t end = start;
    while (end < line.size() && isNameChar(line[end])) {
        ++end;
    }
    // This also covers a line without any name character, where start and end both stop at the
    // line's end.
    return end == line.size() ? std::string() : line.substr(start, end - start);
}

}  // namespace

PrefsManager::PrefsManager()
    : CommandReceiver("LocalSettings")
{
    g_commandSender.RegisterReceiver(this);
}

// Leaves the router before the settings are deleted, so that no command is routed to a receiver
// whose table is gone.
PrefsManager::~PrefsManager()
{
    g_commandSender.UnregisterReceiver(this);
    m_settings.EmptyAndDelete();
    m_lines.EmptyAndDelete();
}

void PrefsManager::AddInt(const char* name, int defaultValue, int minimum, int maximum,
                          bool perLanguage)
{
    auto setting = std::make_unique<IntSetting>(defaultValue, minimum, maximum);
    // The mark makes Save write the setting under a name without a "."; an unmarked one is written
    // only if its name has a ".".
    setting->m_known = true;
    setting->m_perLanguage = perLanguage;
    m_settings.PutData(name, setting.release());
}

void PrefsManager::AddFloat(const char* name, float defaultValue, bool perLanguage)
{
    auto setting = std::make_unique<FloatSetting>(defaultValue);
    setting->m_known = true;
    setting->m_perLanguage = perLanguage;
    m_settings.PutData(name, setting.release());
}

void PrefsManager::AddString(const char* name, const char* defaultValue, bool perLanguage,
                             StringSetting::Kind kind)
{
    auto setting = std::make_unique<StringSetting>(defaultValue, kind);
    setting->m_known = true;
    setting->m_perLanguage = perLanguage;
    m_settings.PutData(name, setting.release());
}

void PrefsManager::AddDefaults()
{
    AddInt("PropFontSize", 8, 4, 40, false);
    AddString("PropFontName", "DejaVu Sans", false, StringSetting::Kind::Required);
    AddInt("MainFontSize", 10, 4, 40, false);
    AddString("MainFontName", "DejaVu Sans Mono", false, StringSetting::Kind::Required);
    AddInt("LoadPreviousFilesOnStartup", 1, 0, 1, false);
    AddFloat("ScrollRate", 1.0f, false);
    for (const char* colour :
         {"GuiWindowBackgroundColour", "GuiFrameColour", "GuiTextColourNormal",
          "GuiTextColourComment", "GuiTextColourKeyword", "GuiTextColourString",
          "GuiTextColourNumber", "GuiSelectionBlockColour", "GuiHighlightColour",
          "GuiStrongHighlightColour", "GuiTextColourFrame", "GuiFocusBoxColour",
          "GuiSearchMatchColour"}) {
        AddString(colour, nullptr, false, StringSetting::Kind::Colour);
    }
    // The settings from here on are marked as per-language. Their limits also pass to
    // "Name.language" settings made from the file: "TabSize.Lua" gets the range 1 to 16.
    AddInt("DisplayTabs", 0, 0, 2, true);
    AddInt("DisplayTrailingSpace", 1, 0, 2, true);
    AddInt("TabSize", 4, 1, 16, true);
    AddInt("TabsAsSpaces", 1, 0, 2, true);
    AddInt("ConvertTabsToSpacesOnSave", 0, 0, 1, true);
    AddInt("RemoveTrailingSpaceOnSave", 0, 0, 1, true);
}

// Makes a setting of the same type as the one named before the first ".", or returns null when
// there is none. The caller owns the result, which is not in the table yet, and has to give it its
// real value.
Setting* PrefsManager::CreateSettingFor(const char* key) const
{
    const char* dot = strchr(key, '.');
    const std::string baseName = dot ? std::string(key, static_cast<size_t>(dot - key)) : key;
    const Setting* base = m_settings.GetData(baseName.c_str(), nullptr);
    if (!base) {
        return nullptr;
    }
    switch (base->m_type) {
    case Setting::String:
        // The kind is carried over from the general setting; the null default is a placeholder
        // until the value from the file is set.
        return new StringSetting(nullptr, static_cast<const StringSetting*>(base)->GetKind());
    case Setting::Float:
        return new FloatSetting(0.0f);
    case Setting::Int:
        break;
    }
    const auto* baseInt = static_cast<const IntSetting*>(base);
    // Starts at the minimum, which lies within the limits it takes over.
    return new IntSetting(baseInt->m_min, baseInt->m_min, baseInt->m_max);
}

void PrefsManager::Load(const char* path)
{
    // Set before reading, so that a later Save has its path even when the read fails and the
    // settings keep their present values.
    m_filename = path;
    std::vector<std::string> lines;
    ProblemList problems;
    if (!ReadStateFileLines(m_filename, &lines, &problems)) {
        return;
    }
    for (const std::string& line : lines) {
        // Comments and blank lines skip the parsing and are kept. A line for which LoadSettingLine
        // answers false is left out of m_lines, so the next Save does not write it.
        if (!IsCommentOrBlankLine(line) && !LoadSettingLine(line, &problems)) {
            continue;
        }
        m_lines.PutData(StrDup(line.c_str()));
    }
    problems.Warn();
}

// The answer tells whether to keep the line, not whether its value was taken: a refused value
// still answers true.
bool PrefsManager::LoadSettingLine(const std::string& line, ProblemList* problems)
{
    std::string name;
    std::string value;
    if (!SplitSettingLine(line, &name, &value)) {
        problems->Add("Local settings file contained bad line:\n" + Excerpt(line));
        return false;
    }

    Setting* setting = m_settings.GetData(name.c_str(), nullptr);
    // Owns a new language setting until its value is accepted; the returns before that delete it
    // and leave the table unchanged.
    std::unique_ptr<Setting> created;
    if (!setting && name.find('.') != std::string::npos) {
        created.reset(CreateSettingFor(name.c_str()));
        setting = created.get();
    }
    if (!setting) {
        problems->Add("Local settings file contains an unrecognized setting:" + Excerpt(line) +
                      "\n");
        return false;
    }
    // Counts just the settings created from the file. At the limit, a line for a name already in
    // the table still sets its value.
    if (created && m_languageSettingsRead >= kMostLanguageSettingsRead) {
        problems->Add("Local settings file holds more than " +
                      std::to_string(kMostLanguageSettingsRead) +
                      " language settings: left out " + Excerpt(line));
        return false;
    }
    // The line stays, so that a save writes the setting's value in its place.
    if (!setting->Accepts(value.c_str())) {
        // The setting keeps the value it had. If 99 is refused for "TabSize", the default 4 stays
        // in force and Save writes "TabSize = 4" on that line.
        problems->Add("Local settings file contained out of range value:" + Excerpt(line) +
                      "\n");
        return true;
    }
    setting->FromString(value.c_str());
    if (created) {
        // A later line with the same name now finds this setting, so it replaces the value without
        // adding to the count.
        m_settings.PutData(name.c_str(), created.release());
        ++m_languageSettingsRead;
    }
    return true;
}

void PrefsManager::Save()
{
    // Marks left by an earlier save would make both loops below skip those settings.
    ClearWrittenMarks(m_settings);
    StateFileWriter writer(m_filename);
    if (!writer.IsOpen()) {
        return;
    }
    auto writeLine = [&writer](const std::string& text) { writer.WriteLine(text); };
    auto writeSetting = [&writeLine](const char* name, Setting* setting) {
        // Leaves out unmarked settings without a ".", such as SetInt may create for a name nobody
        // registered. They last until the manager is destroyed.
        if (!setting->m_known && !strchr(name, '.')) {
            return;
        }
        char value[kValueBufferSize];
        setting->ToString(value, sizeof(value));
        writeLine(std::string(name) + " = " + value);
        // Stops a second line for the same name from being written, and keeps the setting out of
        // the final loop.
        setting->m_written = true;
    };

    for (int i = 0; i < m_lines.Size(); ++i) {
        const std::string line = m_lines.GetData(i);
        const std::string name = IsCommentOrBlankLine(line) ? std::string() : NameOfSavedLine(line);
        if (name.empty()) {
            writeLine(line);
            continue;
        }
        // A line for a setting that no longer exists, or a second line for one, goes.
        Setting* setting = m_settings.GetData(name.c_str(), nullptr);
        if (setting && !setting->m_written) {
            writeSetting(name.c_str(), setting);
        }
    }
    // Adds the settings that no kept line named, in the table's slot order; with no lines loaded,
    // all the defaults are written here. Slots can be vacant, hence the ValidIndex test.
    for (int slot = 0; slot < m_settings.Size(); ++slot) {
        if (m_settings.ValidIndex(slot) && !m_settings.GetData(slot)->m_written) {
            writeSetting(m_settings.GetName(slot), m_settings.GetData(slot));
        }
    }
    // Comes last, after both loops have written their lines.
    writer.Commit();
}

// Looks in three places: for "TabSize" and a language named "Lua", first "TabSize.Lua" in the
// manager's table, then "TabSize.Lua" among the language's own settings, then plain "TabSize". A
// value from the user's file therefore wins over the language's. The result stays owned by its
// table.
Setting* PrefsManager::Find(const char* name, const LanguageSettings* language)
{
    if (language) {
        const std::string key = std::string(name) + "." + language->m_name;
        Setting* setting = m_settings.GetData(key.c_str(), nullptr);
        if (!setting) {
            setting = language->m_settings.GetData(key.c_str(), nullptr);
        }
        if (setting) {
            return setting;
        }
    }
    Setting* setting = m_settings.GetData(name, nullptr);
    ReleaseAssert(setting != nullptr, "PrefsManager::GetString: '%s' not found", name);
    return setting;
}

// Null means that the setting was not found or is not a string; numbers are not turned into text.
const char* PrefsManager::GetString(const char* name, const LanguageSettings* language)
{
    const Setting* setting = Find(name, language);
    return setting && setting->m_type == Setting::String
               ? static_cast<const StringSetting*>(setting)->Value()
               : nullptr;
}

// An integer setting is converted, and a string setting reads as 0.
float PrefsManager::GetFloat(const char* name, const LanguageSettings* language)
{
    const Setting* setting = Find(name, language);
    if (!setting) {
        return 0.0f;
    }
    switch (setting->m_type) {
    case Setting::Float:
        return static_cast<const FloatSetting*>(setting)->m_value;
    case Setting::Int:
        return static_cast<float>(static_cast<const IntSetting*>(setting)->m_value);
    case Setting::String:
        break;
    }
    return 0.0f;
}

int PrefsManager::GetInt(const char* name, const LanguageSettings* language)
{
    const Setting* setting = Find(name, language);
    if (!setting) {
        return 0;
    }
    switch (setting->m_type) {
    case Setting::Int:
        return static_cast<const IntSetting*>(setting)->m_value;
    case Setting::Float:
        // The cast drops the fraction toward zero: 1.9 reads as 1 and -1.9 as -1.
        return static_cast<int>(static_cast<const FloatSetting*>(setting)->m_value);
    case Setting::String:
        break;
    }
    return 0;
}

// Works on the exact name, with no language lookup. The value is stored as given, without applying
// m_min and m_max, so the caller has to keep it in range. A setting of another type is left
// unchanged.
void PrefsManager::SetInt(const char* name, int value)
{
    Setting* setting = m_settings.GetData(name, nullptr);
    if (setting) {
        if (setting->m_type == Setting::Int) {
            static_cast<IntSetting*>(setting)->m_value = value;
        }
        return;
    }
    m_settings.PutData(name, new IntSetting(value, 0, 0));
}

char* PrefsManager::HandleCommand(const char*, const char* command, const char* arguments)
{
    // No language is passed, so the argument is looked up as a full name, and an unknown one runs
    // into the assertion in Find. "GetInt" without an argument is answered like an unknown
    // command.
    if (StringEqualsNoCase(command, "GetInt") && arguments) {
        return NewIntString(GetInt(arguments));
    }
    return g_nothing;
}
