/*
 * Checks two pieces of text exchange through selections with tables of input and expected output:
 * which encoding and reply type a requested target gets, and how text converts between UTF-8 and
 * Latin-1. The first test also runs the lists of offered and read targets through the same lookup,
 * so a list entry that the lookup refuses fails here. The second converts both ways, because going
 * to Latin-1 can lose characters while coming back cannot.
 */
#include "platform/selection_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

TEST(SelectionTargets, EachOfferedTargetHasItsFormAndTypeAndOthersAreRefused)
{
    struct Case {
        std::string_view target;
        SelectionForm form;
        std::string_view type;
    };
    const Case cases[] = {
        {"TARGETS", SelectionForm::Targets, "ATOM"},
        {"UTF8_STRING", SelectionForm::Utf8, "UTF8_STRING"},
        {"TEXT", SelectionForm::Utf8, "UTF8_STRING"},
        {"text/plain;charset=utf-8", SelectionForm::Utf8, "text/plain;charset=utf-8"},
        {"STRING", SelectionForm::Latin1, "STRING"},
        {"COMPOUND_TEXT", SelectionForm::Refused, ""},
        {"MULTIPLE", SelectionForm::Refused, ""},
        {"image/png", SelectionForm::Refused, ""},
        {"utf8_string", SelectionForm::Refused, ""},  // atom names are exact
        {"", SelectionForm::Refused, ""},
    };
    for (const Case& c : cases) {
        const SelectionAnswer answer = AnswerForTarget(c.target);
        EXPECT_EQ(answer.form, c.form) << c.target;
        EXPECT_EQ(answer.type, c.type) << c.target;
    }
    // Everything offered is answered, and the reads ask only for what is understood.
    for (const std::string_view target : kOfferedTargets) {
        EXPECT_NE(AnswerForTarget(target).form, SelectionForm::Refused) << target;
    }
    // The order of kReadTargets matters: UTF-8 stands first, and Latin-1, which cannot hold every
    // character, comes second.
    EXPECT_EQ(AnswerForTarget(kReadTargets[0]).form, SelectionForm::Utf8);
    EXPECT_EQ(AnswerForTarget(kReadTargets[1]).form, SelectionForm::Latin1);
}

TEST(SelectionTargets, Latin1KeepsWhatFitsAndMarksTheRestWithAQuestionMark)
{
    const std::pair<std::string, std::string> toLatin1[] = {
        {"", ""},
        {"plain ~\n", "plain ~\n"},
        {"caf\xC3\xA9 \xC3\xBF", "caf\xE9 \xFF"},            // U+00E9 and U+00FF fit
        {"\xE2\x82\xAC 5", "? 5"},                             // the euro sign does not
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80.", "??."},              // one mark per character
        {"bad \xFF\xC3 end", "bad ?? end"},                    // stray bytes are not letters
        {"\xC3", "?"},                                         // cut short at the end
    };
    for (const auto& [utf8, latin1] : toLatin1) {
        EXPECT_EQ(Utf8ToLatin1(utf8), latin1) << testing::PrintToString(utf8);
    }
    // A Latin-1 byte is its own code point, so 0xE9 becomes C3 A9 and 0x80 becomes C2 80, the
    // control character U+0080.
    EXPECT_EQ(Latin1ToUtf8("caf\xE9 \xFF\x80 ok"), "caf\xC3\xA9 \xC3\xBF\xC2\x80 ok");
    std::string everyByte;
    // Zero is left out. The 127 ASCII bytes stay single and the 128 above them double, so 255
    // bytes become 383 in UTF-8 and must shrink back unchanged.
    for (int byte = 1; byte < 256; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(everyByte)), everyByte);
}
