/*
 * Turns settings into the text a settings row shows or edits, and stores typed text back. A row is
 * looked up by its full name in prefs.m_settings, so "TabSize.Python" has a setting of its own
 * only when that key is in the table; the part before the dot leads to the plain setting to
 * compare with or copy from. The syntax file's settings are read here but not changed. A commit
 * changes the settings in memory and leaves writing the file to PrefsManager.
 */
#include "config/setting_rows.h"

#include "config/language_settings.h"
#include "config/prefs_manager.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr int kShownLength = 128;  // 127 characters and the NUL

std::string TextForm(const Setting& setting)
{
    char text[kShownLength];
    setting.ToString(text, sizeof text);
    return text;
}

std::string BaseName(const char* row)
{
    const char* dot = strchr(row, '.');
    return dot ? std::string(row, static_cast<size_t>(dot - row)) : std::string(row);
}

// The plain setting's value, copied into `target` of the same kind.
void CopyValue(const Setting& from, Setting& target)
{
    // The casts below are unchecked, so settings of different kinds must not reach them.
    if (from.m_type != target.m_type) {
        return;
    }
    switch (target.m_type) {
    case Setting::String:
        static_cast<StringSetting&>(target).SetValue(static_cast<const StringSetting&>(from).Value());
        break;
    case Setting::Float:
        static_cast<FloatSetting&>(target).m_value = static_cast<const FloatSetting&>(from).m_value;
        break;
    case Setting::Int:
        static_cast<IntSetting&>(target).m_value = static_cast<const IntSetting&>(from).m_value;
        break;
    }
}

}  // namespace

bool SettingValuesEqual(const Setting& a, const Setting& b)
{
    if (a.m_type != b.m_type) {
        return false;
    }
    switch (a.m_type) {
    case Setting::Int:
        return static_cast<const IntSetting&>(a).m_value == static_cast<const IntSetting&>(b).m_value;
    case Setting::Float:
        return std::fabs(static_cast<const FloatSetting&>(a).m_value -
                         static_cast<const FloatSetting&>(b).m_value) < 0.0001f;
    case Setting::String:
        break;
    }
    const char* first = static_cast<const StringSetting&>(a).Value();
    const char* second = static_cast<const StringSetting&>(b).Value();
    // strcmp cannot take null. Two settings without a text are equal, but none and an empty text
    // are not.
    if (!first || !second) {
        return first == second;
    }
    return strcmp(first, second) == 0;
}

std::string SettingRowValue(const PrefsManager& prefs, const LanguageSettings* language,
                            const char* row)
{
    const Setting* own = prefs.m_settings.GetData(row, nullptr);
    if (!strchr(row, '.')) {
        return own ? TextForm(*own) : std::string();
    }
    if (own) {
        const Setting* base = prefs.m_settings.GetData(BaseName(row).c_str(), nullptr);
        return base && SettingValuesEqual(*own, *base) ? "-" : TextForm(*own);
    }
    // The syntax file counts only when the user's table has no entry for the row, even one that
    // equals the plain value.
    const Setting* fromSyntaxFile = language ? language->m_settings.GetData(row, nullptr) : nullptr;
    return fromSyntaxFile ? TextForm(*fromSyntaxFile) : "-";
}

std::string SettingRowEditText(const PrefsManager& prefs, const char* row)
{
    const Setting* own = prefs.m_settings.GetData(row, nullptr);
    return own ? TextForm(*own) : std::string();
}

bool CommitSettingRow(PrefsManager& prefs, const LanguageSettings* language, const char* row,
                      const char* typed)
{
    while (*typed == ' ' || *typed == '\t') {
        ++typed;
    }
    Setting* own = prefs.m_settings.GetData(row, nullptr);
    if (*typed == '\0') {
        if (!own) {
            return true;
        }
        if (!strchr(row, '.')) {
            // Only strings are asked: a number setting does not accept "null" either, yet
            // FromString can still reset it.
            if (own->m_type == Setting::String && !own->Accepts("null")) {
                return false;
            }
            own->FromString("null");
            return true;
        }
        const Setting* base = prefs.m_settings.GetData(BaseName(row).c_str(), nullptr);
        // Removing the entry here would bring the syntax file's value back, so it stays with the
        // plain value, and SettingRowValue shows "-".
        if (language && language->m_settings.GetData(row, nullptr) && base) {
            CopyValue(*base, *own);
            return true;
        }
        // Frees the setting on return, after the table has dropped its pointer.
        const std::unique_ptr<Setting> removed(own);
        prefs.m_settings.RemoveData(row);
        return true;
    }
    if (!own) {
        // Stays outside the table until the text is accepted, so a refused text leaves no new
        // entry behind.
        std::unique_ptr<Setting> created(prefs.CreateSettingFor(row));
        if (!created) {
            return true;
        }
        if (created->m_type == Setting::String && !created->Accepts(typed)) {
            return false;
        }
        own = created.get();
        prefs.m_settings.PutData(row, created.release());
    }
    if (own->m_type == Setting::String && !own->Accepts(typed)) {
        return false;
    }
    // The result is ignored on purpose: false means a number was limited, as when 99 becomes 16
    // for a maximum of 16, and that still counts as stored.
    own->FromString(typed);
    return true;
}
