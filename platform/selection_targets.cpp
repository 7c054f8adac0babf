/*
 * Maps a requested target name to the form and type of its answer, and converts text between UTF-8
 * and Latin-1 for the STRING target.
 */
#include "platform/selection_targets.h"

#include "lib/utf8.h"

SelectionAnswer AnswerForTarget(std::string_view target)
{
    if (target == "TARGETS") {
        return {SelectionForm::Targets, "ATOM"};
    }
    if (target == "UTF8_STRING" || target == "TEXT") {
        // TEXT lets the owner choose the encoding; UTF-8 is what every current program sends.
        return {SelectionForm::Utf8, "UTF8_STRING"};
    }
    if (target == "text/plain;charset=utf-8") {
        return {SelectionForm::Utf8, "text/plain;charset=utf-8"};
    }
    if (target == "STRING") {
        return {SelectionForm::Latin1, "STRING"};
    }
    return {};
}

std::string Utf8ToLatin1(std::string_view utf8)
{
    std::string latin1;
    latin1.reserve(utf8.size());
    for (size_t index = 0; index < utf8.size();) {
        const Utf8Char c = DecodeUtf8(utf8.data() + index, utf8.size() - index);
        const bool fits = c.valid && c.codePoint <= 0xFF;
        latin1 += fits ? static_cast<char>(static_cast<unsigned char>(c.codePoint)) : '?';
        // An invalid sequence also advances by its length, which must be at least 1 or the loop
        // would never end.
        index += static_cast<size_t>(c.length);
    }
    return latin1;
}

std::string Latin1ToUtf8(std::string_view latin1)
{
    std::string utf8;
    utf8.reserve(latin1.size());
    for (const char byte : latin1) {
        // The cast keeps bytes from 0x80 up positive where char is signed: 0xE9 becomes U+00E9,
        // written as C3 A9.
        AppendUtf8(utf8, static_cast<unsigned char>(byte));
    }
    return utf8;
}
