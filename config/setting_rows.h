#pragma once

#include <string>

class PrefsManager;
class Setting;
struct LanguageSettings;

// What the settings page shows and stores for one of its rows. A row is named after a setting
// ("TabSize") or, for a setting that may differ per language, after the setting and a language
// ("TabSize.Python"). `language` is the row's language, or null for a plain row or a language
// that is not loaded.

// Whether two settings hold the same value: the same kind and, for floats, less than 0.0001
// apart; strings compare case-sensitively.
bool SettingValuesEqual(const Setting& a, const Setting& b);

// The value shown beside the row, at most 127 characters. "-" stands for the plain setting's
// value on a language row: the user has no value of their own for it, or it equals the plain
// one. A value from the language's syntax file shows as it is.
std::string SettingRowValue(const PrefsManager& prefs, const LanguageSettings* language,
                            const char* row);

// The text the row's editor starts with: the user's own value, or nothing when there is none
// (a language row starts empty even when the syntax file gives a value).
std::string SettingRowEditText(const PrefsManager& prefs, const char* row);

// Stores what the user typed for the row; leading white space is dropped. Empty text clears:
// a language row loses the user's value, or, where the syntax file gives one, takes the plain
// setting's value so that the plain value beats the file's; a plain row goes back to "null"
// (no text for a string, 0 raised to the minimum for a number). Out-of-range numbers are
// limited to their range; a text a string setting cannot take (no font name, a colour that is
// not "red,green,blue") leaves the row as it was and answers false. A row naming no setting is
// left alone.
bool CommitSettingRow(PrefsManager& prefs, const LanguageSettings* language, const char* row,
                      const char* typed);
