#include "config/setting.h"

#include "lib/string_utils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

int Written(int length, int size)
{
    // snprintf answers the length it wanted; the buffer holds at most size - 1 of it.
    return length < 0 ? 0 : (length < size ? length : size - 1);
}

}  // namespace

StringSetting::StringSetting(const char* value)
    : Setting(String), m_value(StrDup(value))
{
}

void StringSetting::SetValue(const char* value)
{
    m_value.reset(StrDup(value));
}

int StringSetting::ToString(char* buffer, int size) const
{
    return Written(snprintf(buffer, static_cast<size_t>(size), "%s", m_value ? m_value.get() : "null"),
                   size);
}

bool StringSetting::FromString(const char* text)
{
    SetValue(StringEqualsNoCase(text, "null") ? nullptr : text);
    return true;
}

int FloatSetting::ToString(char* buffer, int size) const
{
    return Written(snprintf(buffer, static_cast<size_t>(size), "%.2f", static_cast<double>(m_value)),
                   size);
}

bool FloatSetting::FromString(const char* text)
{
    // "nan" and "inf" convert, but no reader of a setting can use them: the scroll speeds
    // would stop every view for good.
    const float value = strtof(text, nullptr);
    m_value = std::isfinite(value) ? value : 0.0f;
    return std::isfinite(value);
}

int IntSetting::ToString(char* buffer, int size) const
{
    return Written(snprintf(buffer, static_cast<size_t>(size), "%d", m_value), size);
}

bool IntSetting::FromString(const char* text)
{
    const int value = ParseDecimal(text);
    if (value > m_max) {
        m_value = m_max;
        return false;
    }
    if (value < m_min) {
        m_value = m_min;
        return false;
    }
    m_value = value;
    return true;
}
