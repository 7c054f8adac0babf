#include "app/main_loop.h"
#include "document/file_load.h"
#include "editor/document_commands.h"
#include "editor/highlighter_language.h"
#include "lib/hi_res_time.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"
#include "support/document_fixture.h"
#include "support/gui_fixture.h"
#include "unit/gui/probe_widget.h"

#include <fstream>
#include <string>

namespace {

double g_seconds = 0.0;
double g_step = 0.002;

// Every reading moves the clock on by a step, 2 ms unless a test says otherwise, so a long file
// takes a while to load.
double SteppingClock()
{
    g_seconds += g_step;
    return g_seconds;
}

class DocumentLoadingTest : public GuiFixture, protected DocumentFixture
{
protected:
    DocumentLoadingTest()
    {
        g_seconds = 0.0;
        SetHighResClockSourceForTesting(SteppingClock);
        // The load reads the clock once a stretch: small stretches make a file of some
        // thousand lines slow enough in the stepping clock's time.
        SetFileLoadChunksForTesting(1024, 0);
        const std::string syntax = WriteBytes(
            "tester.syntax", "LanguageName Tester\nFilenamePattern *.tst\nkeywords\nEndMarker\n");
        auto language = std::make_unique<HighlighterLanguage>();
        EXPECT_TRUE(language->Load(syntax.c_str(), *m_prefs));
        m_language = language.get();
        g_syntaxLanguages.push_back(std::move(language));
        m_gui->m_focus = &m_focused;
    }
    ~DocumentLoadingTest() override
    {
        g_step = 0.002;
        SetFileLoadChunksForTesting(0, 0);
        g_syntaxLanguages.clear();
        SetHighResClockSourceForTesting(nullptr);
    }

    std::string WriteLines(const std::string& name, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "line " + std::to_string(i) + "\n";
        }
        return WriteBytes(name, text);
    }

    // The load runs real passes of the loop, which publish the Escape release.
    MainLoop m_loop;
    // Declared after m_loop, which it is given, so it is destroyed first.
    MainLoopLinkInstallation m_loopLink{m_loop};
    HighlighterLanguage* m_language = nullptr;
    ProbeWidget m_focused{"Focused", 20, 20};
};

}  // namespace

TEST_F(DocumentLoadingTest, EscapeStopsOnlyALoadLongEnoughToShowItsProgress)
{
    // A line of eight megabytes is one read for the file but many for the load: with the
    // clock stepping 50 ms a reading, it lasts long enough for the progress to show.
    const std::string longLine(8 * 1024 * 1024, 'w');
    const struct {
        const char* what;
        int lines;
        bool escape;
        bool loaded;
        bool oneLongLine = false;
    } rows[] = {
        {"quick, Escape released", 10, true, true},
        {"slow", 60000, false, true},
        {"slow, Escape released", 60000, true, false},
        {"one long line, Escape released", 1, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path =
            row.oneLongLine ? WriteBytes("file.tst", longLine) : WriteLines("file.tst", row.lines);
        g_step = row.oneLongLine ? 0.05 : 0.002;
        if (row.escape) {
            m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Esc);
        }
        Document doc;
        EXPECT_EQ(LoadDocumentWithProgress(doc, path.c_str()), row.loaded);
        if (row.loaded) {
            EXPECT_EQ(doc.GetNumLines(), row.lines + 1);
        }
        EXPECT_EQ(doc.m_language, m_language);
        EXPECT_EQ(m_gui->m_modal, nullptr);
        EXPECT_EQ(m_gui->m_focus, &m_focused);
        m_input->Advance();  // lets go of anything still held for the next row
    }

    Document missing;
    EXPECT_FALSE(LoadDocumentWithProgress(missing, (Folder() + "/absent.tst").c_str()));
    EXPECT_EQ(missing.m_language, nullptr);
}
