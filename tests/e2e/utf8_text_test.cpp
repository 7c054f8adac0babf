// UTF-8 text as a user meets it, on a real X server: the cursor and the keys work by character,
// typed accented letters arrive as UTF-8, and a file that is not UTF-8 is shown by its own
// characters and keeps its bytes.

#include "e2e/editor_home.h"
#include "e2e/editor_on_x.h"
#include "e2e/screen_reader.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

class Utf8TextOnX : public EditorOnX
{
protected:
    // Saves and waits until the file holds the bytes.
    void ExpectSaved(const std::string& path, const std::string& bytes)
    {
        Key("ctrl+s");
        EXPECT_TRUE(WaitUntil([&] { return ReadText(path) == bytes; }))
            << testing::PrintToString(ReadText(path));
    }

    // The pixels of the first lines of text, right of the cursor's column.
    std::vector<uint32_t> FirstLines()
    {
        const std::vector<uint32_t> screen =
            ScreenReader(m_display->Name()).Read(m_window, kWidth, kHeight);
        std::vector<uint32_t> part;
        for (int y = kTextTop; y < kTextBottom && !screen.empty(); ++y) {
            for (int x = kTextLeft; x < kTextRight; ++x) {
                part.push_back(screen[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]);
            }
        }
        return part;
    }

    static bool HoldsGlyphs(const std::vector<uint32_t>& pixels)
    {
        return std::set<uint32_t>(pixels.begin(), pixels.end()).size() > 4;
    }

    // The document's first lines lie here whatever the file is called; the text starts with
    // "x " so that the characters compared lie clear of the blinking cursor.
    static constexpr int kTextTop = 24;
    static constexpr int kTextBottom = 100;
    static constexpr int kTextLeft = 170;
    static constexpr int kTextRight = 600;
};

}  // namespace

TEST_F(Utf8TextOnX, KeysWorkByCharacterAndTypedLettersArriveAsUtf8)
{
    const std::string path = m_appData.Path() + "/text.txt";
    const std::string secondLine = "\xCE\xB1\xCE\xB2\xCE\xB3 \xE4\xB8\xAD\xE6\x96\x87\n";  // αβγ 中文
    std::ofstream(path) << "caf\xC3\xA9 \xE2\x82\xAC na\xC3\xAFve \xF0\x9F\x98\x80\n"
                        << secondLine;  // café € naïve 😀
    std::unique_ptr<RunningProgram> editor =
        Start({SCRIVLET_BINARY, path}, "Scrivlet - [" + path + "]");
    ASSERT_FALSE(m_window.empty());

    // Right steps over "é" whole; Delete takes the space after it.
    for (int i = 0; i < 4; ++i) {
        Key("Right");
    }
    Key("Delete");
    // Backspace at the end takes the whole emoji; three Lefts stop before "v", and Backspace
    // takes "ï" whole.
    Key("End");
    Key("BackSpace");
    for (int i = 0; i < 3; ++i) {
        Key("Left");
    }
    Key("BackSpace");
    Type("\xC3\xA9\xE2\x82\xAC");  // é€
    ExpectSaved(path, "caf\xC3\xA9\xE2\x82\xAC na\xC3\xA9\xE2\x82\xACve \n" + secondLine);
    Snapshot("utf8_text");

    Key("alt+F4");
    ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
}

TEST_F(Utf8TextOnX, AWindows1252FileShowsItsOwnCharactersAndKeepsItsBytes)
{
    // The same characters, é and €, in UTF-8 and in Windows-1252.
    const std::string utf8Path = m_appData.Path() + "/utf8.txt";
    const std::string cp1252Path = m_appData.Path() + "/cp1252.txt";
    std::ofstream(utf8Path) << "x \xC3\xA9\xE2\x82\xAC\n";
    std::ofstream(cp1252Path) << "x \xE9\x80\n";

    std::vector<uint32_t> shown[2];
    const std::string paths[2] = {utf8Path, cp1252Path};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<RunningProgram> editor =
            Start({SCRIVLET_BINARY, paths[i]}, "Scrivlet - [" + paths[i] + "]");
        ASSERT_FALSE(m_window.empty());
        // The window settles with its text drawn: two reads a moment apart agree, and they hold
        // glyphs (a frame not yet drawn, or drawn without text, has a colour or two). On a busy
        // machine the second file's frame may take a while to arrive: it must come to look like
        // the first.
        EXPECT_TRUE(WaitUntil([&] {
            shown[i] = FirstLines();
            const bool settled = HoldsGlyphs(shown[i]) && shown[i] == FirstLines();
            return settled && (i == 0 || shown[1] == shown[0]);
        }));
        Snapshot(i == 0 ? "utf8_chars" : "cp1252_chars");
        if (i == 1) {
            Key("End");
            Type("Z");
            ExpectSaved(cp1252Path, "x \xE9\x80Z\n");
        }
        Key("alt+F4");
        ASSERT_TRUE(editor->WaitForExit(kPatience)) << "still running after Alt+F4";
    }
    EXPECT_TRUE(shown[0] == shown[1]) << "the two files do not look alike";
}
