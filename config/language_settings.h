#pragma once

#include "config/setting.h"
#include "lib/hash_table.h"

#include <string>

// What a syntax language gives the settings store: its name and its own values of settings,
// keyed "Name.language".
struct LanguageSettings {
    LanguageSettings() = default;
    ~LanguageSettings() { m_settings.EmptyAndDelete(); }
    LanguageSettings(const LanguageSettings&) = delete;
    LanguageSettings& operator=(const LanguageSettings&) = delete;

    std::string m_name = "Unknown";
    HashTable<Setting*> m_settings;  // owned
};
