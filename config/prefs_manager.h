#pragma once

#include "command/command_receiver.h"
#include "config/setting.h"
#include "lib/cached_list.h"
#include "lib/hash_table.h"

#include <string>

class ProblemList;
struct LanguageSettings;

// The user's settings ("LocalSettings"): named, typed settings registered with defaults, read
// over from the settings file, optionally overridden per syntax language, and written back with
// the user's comments and line order kept.
class PrefsManager : public CommandReceiver
{
public:
    PrefsManager();
    ~PrefsManager();

    void AddInt(const char* name, int defaultValue, int minimum, int maximum, bool perLanguage);
    void AddFloat(const char* name, float defaultValue, bool perLanguage);
    void AddString(const char* name, const char* defaultValue, bool perLanguage,
                   StringSetting::Kind kind = StringSetting::Kind::Text);
    // Every setting the editor knows, with its default.
    void AddDefaults();

    // A value the setting cannot take leaves its default; bad lines are left out of the lines
    // written back. Every problem of the file comes up in one warning.
    void Load(const char* path);
    // Replaces the settings file whole or not at all.
    void Save();

    // The value for `language` when it sets one (the user's "Name.language" line first, then the
    // language's syntax file), else the plain setting. `language` may be null. A setting that was
    // never registered is a fatal assertion.
    const char* GetString(const char* name, const LanguageSettings* language = nullptr);
    float GetFloat(const char* name, const LanguageSettings* language = nullptr);
    int GetInt(const char* name, const LanguageSettings* language = nullptr);

    // For int settings: sets the value without a range check, or adds an unknown int setting
    // (never written to the file).
    void SetInt(const char* name, int value);

    // A new setting for the key "Name.language", of the kind and range of the setting "Name";
    // null when there is no such setting. The caller owns it.
    Setting* CreateSettingFor(const char* key) const;

    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;

    HashTable<Setting*> m_settings;  // owned

private:
    Setting* Find(const char* name, const LanguageSettings* language);
    // False for a line that is not to be written back.
    bool LoadSettingLine(const std::string& line, ProblemList* problems);

    std::string m_filename;
    CachedList<char*> m_lines;  // every line read, in file order; owned
    int m_languageSettingsRead = 0;  // "Name.language" settings the file added
};

extern PrefsManager* g_prefsManager;
