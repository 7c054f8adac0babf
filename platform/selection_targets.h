#pragma once

#include <string>
#include <string_view>

// What the editor's X selections (the clipboard and the primary selection) offer and read. The
// text travels as UTF-8 for UTF8_STRING, TEXT and text/plain;charset=utf-8, and as Latin-1 for
// STRING, the one form older programs know.

// The targets offered, TARGETS first; a requestor asks for TARGETS to learn the others.
constexpr std::string_view kOfferedTargets[] = {
    "TARGETS", "UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8",
};

// The targets a read asks for, best first: UTF-8, else Latin-1.
constexpr std::string_view kReadTargets[] = {"UTF8_STRING", "STRING"};

enum class SelectionForm {
    Refused,  // a target the editor does not offer
    Targets,  // the list of targets, as atoms
    Utf8,
    Latin1,
};

// How a request for the target is answered, and under which type the answer is written
// (empty when refused).
struct SelectionAnswer {
    SelectionForm form = SelectionForm::Refused;
    std::string_view type;
};
SelectionAnswer AnswerForTarget(std::string_view target);

// Latin-1 as STRING defines it: every character above U+00FF, and every byte that is not part
// of a well-formed UTF-8 character, becomes '?'.
std::string Utf8ToLatin1(std::string_view utf8);
std::string Latin1ToUtf8(std::string_view latin1);
