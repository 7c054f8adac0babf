/*
 * Exercises a syntax file's path from text to use: the tests write small files to a temporary
 * folder, load them as languages, and then check the parsed fields or ask the language to match
 * tokens, line states and file names. Languages found by file or by name go through the global
 * list, which the fixture empties again. Faults in a syntax file open a message dialog, so those
 * tests queue an answer before loading and afterwards take the shown dialogs to compare their
 * text.
 */
#include "editor/highlighter_language.h"

#include "config/prefs_manager.h"
#include "config/setting.h"
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"
#include "support/temporary_folder.h"
#include "system/directory_walker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Markers of every kind, keywords that share first letters, and "if" listed twice.
constexpr char kCLike[] =
    "LanguageName C++\n"
    "FilenamePattern *.cpp\n"
    "LineComment //\n"
    "BlockCommentStart /*\n"
    "BlockCommentEnd */\n"
    "MultilineString \\\"\\\"\\\"  # three quotes\n"
    "keywords\n"
    "if\n"
    "in\n"
    "int\n"
    "if\n"
    "EndMarker\n";

// The preferences know a single setting, TabSize with the value 4. A TabSize line in a syntax file
// therefore counts as a setting, while other unknown keys do not.
class HighlighterLanguageTest : public testing::Test
{
protected:
    HighlighterLanguageTest()
    {
        m_prefs.AddInt("TabSize", 4, 1, 16, true);
        ClearMessageDialogAnswers();
    }
    // The language list, dialog answers and assert flag are globals that outlive the test, so they
    // are reset here. This body runs before the members are destroyed, so listed languages go
    // while m_prefs, which they were loaded with, still exists.
    ~HighlighterLanguageTest() override
    {
        g_syntaxLanguages.clear();
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    // Without a name the files become lang0, lang1 and so on, so several loads in one test do not
    // overwrite each other. A name may hold subfolders, but these must exist already, since
    // opening the stream does not create them.
    std::string WriteFile(const std::string& contents, const std::string& name = "")
    {
        const std::string path =
            m_folder.Path() + "/" + (name.empty() ? "lang" + std::to_string(m_written++) : name);
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before the path is returned and read.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    std::unique_ptr<HighlighterLanguage> Load(const std::string& contents)
    {
        auto language = std::make_unique<HighlighterLanguage>();
        // A failed load marks the test as failed but still returns the language; a fatal assertion
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(language->Load(WriteFile(contents).c_str(), m_prefs));
        return language;
    }

    // Loads the language and hands it to the global list, as start-up does.
    HighlighterLanguage* AddLanguage(const std::string& contents)
    {
        g_syntaxLanguages.push_back(Load(contents));
        // The pointer stays valid when more languages are added: a growing vector moves the
        // unique_ptr objects, not the languages they own. It dangles once the list is cleared.
        return g_syntaxLanguages.back().get();
    }

    TemporaryFolder m_folder;
    PrefsManager m_prefs;
    int m_written = 0;
};

// Restores the current folder when the test ends.
class CurrentFolder
{
public:
    // The old folder is saved in the initialiser, before the change. If the change throws, the
    // destructor does not run, and there is nothing to restore.
    explicit CurrentFolder(const std::string& path)
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~CurrentFolder() { std::filesystem::current_path(m_previous); }
    // A copy would restore the folder a second time, possibly after other code had changed it.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// Gives a missing marker a readable text, so that comparing it fails with a message instead of
// dereferencing null.
std::string MarkerText(const std::unique_ptr<HighlighterToken>& marker)
{
    return marker ? marker->m_text : "(none)";
}

}  // namespace

TEST_F(HighlighterLanguageTest, MarkersAreReadWithoutQuotesAndMultilineStringsWithoutBackslashes)
{
    using Member = std::unique_ptr<HighlighterToken> HighlighterLanguage::*;
    // The pointer to member lets one loop check whichever of the four marker fields the row's line
    // should fill.
    struct Case {
        const char* line;
        Member member;
        HighlighterToken::Kind kind;
        const char* expected;
    };
    // The rows also fix the syntax of a line: keys ignore case, an equals sign may follow the key,
    // a backslash keeps # from starting a comment, and quotes preserve a trailing space, as in
    // "REM ".
    const Case cases[] = {
        {"LineComment //", &HighlighterLanguage::m_lineComment, HighlighterToken::LineComment,
         "//"},
        {"linecomment = ;", &HighlighterLanguage::m_lineComment, HighlighterToken::LineComment,
         ";"},
        {"LineComment \\#", &HighlighterLanguage::m_lineComment, HighlighterToken::LineComment,
         "#"},
        {"LineComment \"--\" only the first token counts", &HighlighterLanguage::m_lineComment,
         HighlighterToken::LineComment, "--"},
        {"LineComment \"REM \"", &HighlighterLanguage::m_lineComment,
         HighlighterToken::LineComment, "REM "},
        {"BlockCommentStart (*", &HighlighterLanguage::m_blockCommentStart,
         HighlighterToken::BlockCommentStart, "(*"},
        {"BLOCKCOMMENTEND *)", &HighlighterLanguage::m_blockCommentEnd,
         HighlighterToken::BlockCommentEnd, "*)"},
        {"MultilineString \\\"\\\"\\\"", &HighlighterLanguage::m_multilineString,
         HighlighterToken::MultilineString, "\"\"\""},
        {"MultilineString \"\\\"\\\"\\\"\"", &HighlighterLanguage::m_multilineString,
         HighlighterToken::MultilineString, "\"\"\""},
        {"MultilineString '''", &HighlighterLanguage::m_multilineString,
         HighlighterToken::MultilineString, "'''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto language = Load(std::string(c.line) + "\n");
        const std::unique_ptr<HighlighterToken>& marker = (*language).*c.member;
        // Fatal on purpose: the next checks dereference the marker, which is null when the line
        // was not understood.
        ASSERT_EQ(MarkerText(marker), c.expected);
        EXPECT_EQ(marker->m_length, static_cast<int>(strlen(c.expected)));
        EXPECT_EQ(marker->m_kind, c.kind);
        // The rows have no LanguageName line, so the name keeps its default.
        EXPECT_EQ(language->m_name, "Unknown");
    }
}

TEST_F(HighlighterLanguageTest, KeywordsAreBucketedByFirstByteInFileOrderDuplicatesKept)
{
    const auto language = Load(kCLike);
    EXPECT_EQ(language->m_name, "C++");
    const std::vector<HighlighterToken>& bucket = language->m_keywords['i'];
    std::vector<std::string> words;
    for (const HighlighterToken& keyword : bucket) {
        words.push_back(keyword.m_text);
        EXPECT_EQ(keyword.m_kind, HighlighterToken::Keyword);
        EXPECT_EQ(keyword.m_length, static_cast<int>(keyword.m_text.size()));
    }
    EXPECT_EQ(words, (std::vector<std::string>{"if", "in", "int", "if"}));
    // "if" is in the bucket twice, at indexes 0 and 3. Comparing addresses shows that the first
    // one is returned, as a pointer into the language's own storage rather than a copy.
    EXPECT_EQ(language->MatchToken("if (x)", 0), &bucket[0]);
    EXPECT_TRUE(language->m_keywords['E'].empty());  // EndMarker ends the list
}

TEST_F(HighlighterLanguageTest, MatchTokenAtAPosition)
{
    const auto language = Load(kCLike);
    constexpr int kNone = -1;
    struct Case {
        const char* text;
        int position;
        int kind;
        int length;
    };
    // Lengths count from the position and include the quotes: the unterminated string is one quote
    // plus 12 letters, 13. In the row with a backslash the string stops at the quote right after
    // it, giving 4. A dot before "if" does not count as a delimiter, and a position at the end of
    // the text gives no token.
    const Case cases[] = {
        // Markers need no delimiter around them; the line comment is tried first.
        {"x // a /* b", 2, HighlighterToken::LineComment, 2},
        {"x//a", 1, HighlighterToken::LineComment, 2},
        {"/* a", 0, HighlighterToken::BlockCommentStart, 2},
        {"a*/", 1, HighlighterToken::BlockCommentEnd, 2},
        {"s=\"\"\"doc", 2, HighlighterToken::MultilineString, 3},
        // Keywords stand between delimiters or the ends of the text.
        {"if", 0, HighlighterToken::Keyword, 2},
        {"(if)", 1, HighlighterToken::Keyword, 2},
        {"xif", 1, kNone, 0},
        {"ifx", 0, kNone, 0},
        {"a.if", 2, kNone, 0},
        {"int x", 0, HighlighterToken::Keyword, 3},
        {"in x", 0, HighlighterToken::Keyword, 2},
        {"i", 0, kNone, 0},
        // Numbers.
        {"x1", 1, kNone, 0},
        {"a=10px", 2, HighlighterToken::Number, 2},
        {"0x1F;", 0, HighlighterToken::Number, 4},
        {"3.14)", 0, HighlighterToken::Number, 4},
        {"1e5", 0, HighlighterToken::Number, 3},
        // Strings end at the same quote or the end of the text; there are no escapes.
        {"s = 'ab' + x", 4, HighlighterToken::String, 4},
        {"s = \"a'b\" c", 4, HighlighterToken::String, 5},
        {"s = \"unterminated", 4, HighlighterToken::String, 13},
        {"s = \"a\\\"b\"", 4, HighlighterToken::String, 4},
        {"x\"a\"", 1, kNone, 0},
        {"x ", 2, kNone, 0},
        {"", 0, kNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
        const HighlighterToken* token = language->MatchToken(c.text, c.position);
        if (c.kind == kNone) {
            EXPECT_EQ(token, nullptr);
            // No token is the expected result here, so the checks below, which dereference it,
            // must be skipped.
            continue;
        }
        ASSERT_NE(token, nullptr);
        EXPECT_EQ(token->m_kind, c.kind);
        EXPECT_EQ(token->m_length, c.length);
    }
}

TEST_F(HighlighterLanguageTest, BlockCommentChangeAndStringToggleOfALine)
{
    const auto language = Load(kCLike);
    struct Case {
        const char* text;
        int blockChange;
        int toggles;
    };
    const Case cases[] = {
        {"plain", 0, 0},
        {"/* a */", -1, 0},
        {"*/ x /*", 1, 0},
        {"/* a */ /* b", 1, 0},
        {"a */ b", -1, 0},
        {"x // a /* b", 0, 0},
        {"/* a // b */", -1, 0},
        {"s = \"\"\"doc", 0, 1},
        {"\"\"\"doc\"\"\"", 0, 0},
        {"x // \"\"\"", 0, 0},
        {"\"\"\" // \"\"\"", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(language->BlockCommentChange(c.text), c.blockChange);
        EXPECT_EQ(language->TogglesString(c.text), c.toggles);
    }

    // Without both block markers, or without a string delimiter, lines change nothing.
    const auto bare = Load("LineComment \\#\nBlockCommentStart /*\n");
    // This language has a start marker but no end marker, so an opening that would otherwise give
    // 1 gives 0.
    EXPECT_EQ(bare->BlockCommentChange("/* a"), 0);
    EXPECT_EQ(bare->TogglesString("\"\"\""), 0);
}

TEST_F(HighlighterLanguageTest, FileNamePatternsMatchWholeNamesIgnoringCase)
{
    const auto language =
        Load("FilenamePattern *.cpp\nFilenamePattern Makefile\nFilenamePattern *.[ch]\n");
    struct Case {
        const char* name;
        bool matches;
    };
    // The star also matches nothing, so ".cpp" fits *.cpp, while the dot is literal and "maincpp"
    // does not. The set [ch] stands for one character, which rules out "x.hh".
    const Case cases[] = {
        {"Makefile", true},  {"makefile", true}, {"Makefile.am", false}, {"main.CPP", true},
        {"a.cpp.bak", false}, {"maincpp", false}, {".cpp", true},         {"x.h", true},
        {"x.hh", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(language->DoesPatternMatchFilename(c.name), c.matches);
    }
}

TEST_F(HighlighterLanguageTest, PatternThatDoesNotCompileIsReportedAndLeftOut)
{
    // Must be queued before loading, because the dialog opens during the load. Answering No to the
    // question about quitting lets reading go on to the second pattern.
    QueueMessageDialogAnswer(ResultNo);
    const auto language = Load("FilenamePattern a[b\nFilenamePattern *.txt\n");

    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // The message shows the pattern after conversion: the glob a[b has become an expression
    // anchored at both ends, which is why patterns match whole names.
    EXPECT_EQ(shown[0].text,
              "PCRE couldn't compile the regular expression '^a[b$'\nDo you want to quit?");
    EXPECT_EQ(language->m_filenamePatterns.size(), 1u);
    EXPECT_TRUE(language->DoesPatternMatchFilename("notes.txt"));
}

TEST_F(HighlighterLanguageTest, LanguagesAreFoundByFileNameAfterTheLastSlashAndByName)
{
    const HighlighterLanguage* cpp = AddLanguage("LanguageName cpp\nFilenamePattern *.cpp\n"
                                                 "FilenamePattern *.h\n");
    const HighlighterLanguage* c = AddLanguage("LanguageName c\nFilenamePattern *.[ch]\n");

    struct Case {
        const char* path;
        const HighlighterLanguage* expected;
    };
    // For "src.cpp/README" the name is just README, so the folder's ending does not select cpp. A
    // path ending in a slash leaves an empty name, which fits none of the patterns.
    const Case cases[] = {
        {"/home/me/src/main.cpp", cpp},
        {"main.c", c},
        {"include/x.h", cpp},  // the first language in the list wins
        {"src.cpp/README", nullptr},
        {"/tmp/", nullptr},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(FindLanguageForFile(row.path), row.expected);
    }

    // Names are compared whole and without regard to case, so "CPP" finds cpp but the prefix "cp"
    // finds nothing.
    EXPECT_EQ(FindLanguageByName("CPP"), cpp);
    EXPECT_EQ(FindLanguageByName("c"), c);
    EXPECT_EQ(FindLanguageByName("cp"), nullptr);
}

TEST_F(HighlighterLanguageTest, SettingValueBelongsToTheLanguageNamedBeforeIt)
{
    const HighlighterLanguage* after = AddLanguage("LanguageName cpp\nTabSize = 8\n");
    const HighlighterLanguage* before = AddLanguage("TabSize 8\nLanguageName py\n");
    const HighlighterLanguage* twice = AddLanguage("LanguageName go\nTabSize 8\nTabSize 2\n");

    // Settings are stored under the setting's name, a dot and the language's name at the moment
    // the line is read.
    const auto* own = static_cast<IntSetting*>(after->m_settings.GetData("TabSize.cpp", nullptr));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_value, 8);
    EXPECT_EQ(m_prefs.GetInt("TabSize", after), 8);
    EXPECT_EQ(m_prefs.GetInt("TabSize", nullptr), 4);

    // Here TabSize came first, so it was stored under the default name Unknown and not moved when
    // the name became py. Looking it up for py finds nothing, and the general value 4 is used.
    EXPECT_NE(before->m_settings.GetData("TabSize.Unknown", nullptr), nullptr);
    EXPECT_EQ(before->m_settings.GetData("TabSize.py", nullptr), nullptr);
    EXPECT_EQ(m_prefs.GetInt("TabSize", before), 4);

    // A later line for the same setting replaces the value instead of hiding behind it.
    EXPECT_EQ(m_prefs.GetInt("TabSize", twice), 2);
}

TEST_F(HighlighterLanguageTest, KeyOfAnUnknownSettingIsIgnored)
{
    // Neither key was added to m_prefs. Even FoldingStyle without a value passes silently, whereas
    // a known key such as TabSize without one is an error.
    const auto language = Load("LanguageName x\nWrapColumn 80\nFoldingStyle\n");
    EXPECT_TRUE(TakeAnsweredMessageDialogs().empty());
    EXPECT_EQ(language->m_settings.GetData("WrapColumn.x", nullptr), nullptr);
}

TEST_F(HighlighterLanguageTest, FaultyLineIsReportedWithItsNumberAndSkipped)
{
    struct Case {
        const char* contents;
        int line;
    };
    const Case cases[] = {
        {"LanguageName\n", 1},
        {"# comment\n\nFilenamePattern   \n", 3},
        {"LineComment\n", 1},
        {"BlockCommentEnd \"\"\n", 1},
        {"MultilineString \\\\\n", 1},
        {"TabSize\n", 1},
        {"keywords\nif\n\n# a group of keywords\n\"\"\nEndMarker\n", 5},
        {"keywords\n\"\"\nEndMarker\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        QueueMessageDialogAnswer(ResultNo);
        // Reading goes on after the faulty line.
        const std::string path = WriteFile(std::string(c.contents) + "LineComment ;\n");
        HighlighterLanguage language;
        // A faulty line does not make the load fail; the result is still true, and the marker
        // appended after the fault is read.
        EXPECT_TRUE(language.Load(path.c_str(), m_prefs));
        EXPECT_EQ(MarkerText(language.m_lineComment), ";");

        const auto shown = TakeAnsweredMessageDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Syntax file '" + path + "' contains an error on line " +
                                     std::to_string(c.line) + "\nDo you want to quit?");
        // The fixture's destructor runs once, after the whole loop, so this state is reset here to
        // keep one case from affecting the next.
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }
}

TEST_F(HighlighterLanguageTest, MissingSyntaxFileIsReportedAndGivesNoLanguage)
{
    const std::string path = m_folder.Path() + "/absent";
    QueueMessageDialogAnswer(ResultNo);
    HighlighterLanguage language;
    // Unlike a faulty line, a file that cannot be opened makes the load return false.
    EXPECT_FALSE(language.Load(path.c_str(), m_prefs));

    const auto shown = TakeAnsweredMessageDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Couldn't open syntax file '" + path + "' for reading\nDo you want to quit?");
}

TEST_F(HighlighterLanguageTest, LoadLanguagesReadsEveryFileOfTheSyntaxFolderInListingOrder)
{
    const std::string folder = m_folder.Path() + "/data/syntax";
    std::filesystem::create_directories(folder + "/old");
    for (const char* name : {"cpp", "python", "shell", "lua"}) {
        WriteFile(std::string("LanguageName ") + name + "\n", "data/syntax/" + std::string(name));
    }
    // A file one folder deeper must not be loaded; its name would show up as a fifth language.
    WriteFile("LanguageName old\n", "data/syntax/old/old");

    std::vector<std::string> expected;
    // The order of a folder listing depends on the file system, so the expected order is taken
    // from a listing of the same folder. This works because each file is named after the language
    // it declares.
    DirectoryListing listing(folder);
    for (int index = 0; index < listing.m_entries.Size(); ++index) {
        if (!listing.m_entries.GetData(index).m_isDirectory) {
            expected.push_back(listing.m_entries.GetData(index).m_name);
        }
    }

    {
        // LoadLanguages is given no folder and finds data/syntax from the current one. The
        // enclosing block restores the previous folder as soon as loading is done.
        CurrentFolder inTop(m_folder.Path());
        LoadLanguages(m_prefs);
    }
    std::vector<std::string> loaded;
    for (const std::unique_ptr<HighlighterLanguage>& language : g_syntaxLanguages) {
        loaded.push_back(language->m_name);
    }
    EXPECT_EQ(loaded, expected);
    // Without this check, an empty listing and an empty language list would compare equal and the
    // test would pass.
    EXPECT_EQ(loaded.size(), 4u);
}
