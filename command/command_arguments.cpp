/*
 * Finds a key in a command's argument text by substring search and converts what follows it; the
 * boolean and integer readers share one look-up that insists on "=", while the quoted reader scans
 * for itself.
 */
#include "command/command_arguments.h"

#include "lib/string_utils.h"

#include <cstring>

namespace {

// The text just after "key=", or null when the first occurrence of the key is not followed by "=".
const char* FindValue(const char* arguments, const char* key)
{
    if (!arguments) {
        return nullptr;
    }
    const char* found = strstr(arguments, key);
    if (!found) {
        return nullptr;
    }
    // With key "id", the text "width=3 id=4" gives null: the first "id" is inside "width" and is
    // followed by "t".
    const char* afterKey = found + strlen(key);
    return *afterKey == '=' ? afterKey + 1 : nullptr;
}

}  // namespace

bool GetBoolArg(const char* arguments, const char* key, bool defaultValue)
{
    const char* value = FindValue(arguments, key);
    return value ? StringEqualsNoCase(value, "true") : defaultValue;
}

int GetIntArg(const char* arguments, const char* key, int defaultValue)
{
    const char* value = FindValue(arguments, key);
    return value ? ParseDecimal(value) : defaultValue;
}

std::string GetQuotedArg(const char* arguments, const char* key)
{
    if (!arguments || !key) {
        return std::string();
    }
    const char* at = strstr(arguments, key);
    if (!at) {
        return std::string();
    }
    at += strlen(key);
    // "=" is skipped but not required: for key "name", both name='a b' and name "a b" give a b.
    while (*at == ' ' || *at == '\t' || *at == '\'' || *at == '"' || *at == '=') {
        ++at;
    }
    const char* end = at;
    while (*end && *end != '\'' && *end != '"') {
        ++end;
    }
    return std::string(at, end);
}
