#include "config/setting.h"

#include "lib/string_utils.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool IsBlank(const char* text)
{
    while (isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return *text == '\0';
}

// A whole number in decimal, white space around it allowed; false for anything else or for a
// number beyond a long's range. `end` is where the number's text ends.
bool ReadWholeNumber(const char* text, long* value, const char** end)
{
    char* after = nullptr;
    errno = 0;
    *value = strtol(text, &after, 10);
    *end = after;
    return after != text && errno != ERANGE;
}

// "red,green,blue", each a whole number from 0 to 255.
bool IsColour(const char* text)
{
    for (int channel = 0; channel < 3; ++channel) {
        long value = 0;
        const char* end = nullptr;
        if (!ReadWholeNumber(text, &value, &end) || value < 0 || value > 255) {
            return false;
        }
        while (*end == ' ' || *end == '\t') {
            ++end;
        }
        if (channel < 2 && *end != ',') {
            return false;
        }
        text = channel < 2 ? end + 1 : end;
    }
    return IsBlank(text);
}

// With size 8, a wanted length of 12 gives 7, and a failed snprintf gives 0.
int Written(int length, int size)
{
    // snprintf answers the length it wanted; the buffer holds at most size - 1 of it.
    return length < 0 ? 0 : (length < size ? length : size - 1);
}

}  // namespace

StringSetting::StringSetting(const char* value, Kind kind)
    : Setting(String), m_value(StrDup(value)), m_kind(kind)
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
    // ToString writes "null" for a missing value, so that word in any case reads back as no value.
    SetValue(StringEqualsNoCase(text, "null") ? nullptr : text);
    return true;
}

bool StringSetting::Accepts(const char* text) const
{
    const bool none = StringEqualsNoCase(text, "null");
    switch (m_kind) {
    case Kind::Text:
        break;
    case Kind::Required:
        return !none && !IsBlank(text);
    case Kind::Colour:
        return none || IsColour(text);
    }
    return true;
}

int FloatSetting::ToString(char* buffer, int size) const
{
    // Two decimals are kept: 0.256 is written as "0.26".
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

bool FloatSetting::Accepts(const char* text) const
{
    char* end = nullptr;
    const float value = strtof(text, &end);
    return end != text && IsBlank(end) && std::isfinite(value);
}

int IntSetting::ToString(char* buffer, int size) const
{
    return Written(snprintf(buffer, static_cast<size_t>(size), "%d", m_value), size);
}

bool IntSetting::FromString(const char* text)
{
    const int value = ParseDecimal(text);
    // With a range of 1 to 10, 25 is stored as 10 and 0 as 1.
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

bool IntSetting::Accepts(const char* text) const
{
    long value = 0;
    const char* end = nullptr;
    return ReadWholeNumber(text, &value, &end) && IsBlank(end) && value >= m_min &&
           value <= m_max;
}
