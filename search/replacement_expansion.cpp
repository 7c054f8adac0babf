/*
 * Builds the replacement for one match in a single left-to-right pass, copying plain bytes and
 * resolving backslash escapes through the match's offset pairs.
 */
#include "search/replacement_expansion.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

bool ExpandReplacement(const std::string& replacement, int capturedCount, const int* offsets,
                       const char* subject, std::string* expanded, std::string* error)
{
    expanded->clear();
    const size_t size = replacement.size();
    for (size_t i = 0; i < size;) {
        const char c = replacement[i];
        const char next = i + 1 < size ? replacement[i + 1] : '\0';
        // Tested before the digit case, so two backslashes and a 1 give a backslash and a literal
        // 1, not group 1.
        if (c == '\\' && next == '\\') {
            *expanded += '\\';
            i += 2;
        } else if (c == '\\' && isdigit(static_cast<unsigned char>(next))) {
            int group = 0;
            for (++i; i < size && isdigit(static_cast<unsigned char>(replacement[i])); ++i) {
                // Takes every digit that follows, so \12 is group 12. The cap keeps a long run of
                // digits from overflowing here or in `group * 2`.
                group = std::min(group * 10 + (replacement[i] - '0'), 1000000);
            }
            if (group >= capturedCount) {
                char text[200];
                snprintf(text, sizeof(text),
                         "Regular expression didn't capture enough substrings for \\%d to be "
                         "valid",
                         group);
                *error = text;
                expanded->clear();
                return false;
            }
            const int from = offsets[group * 2];
            const int to = offsets[group * 2 + 1];
            if (from >= 0 && to > from) {
                expanded->append(subject + from, static_cast<size_t>(to - from));
            }
        } else {
            *expanded += c;
            // A backslash before any other character, or at the very end, is copied unchanged.
            ++i;
        }
    }
    return true;
}
