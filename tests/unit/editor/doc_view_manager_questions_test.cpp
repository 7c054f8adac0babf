// The save questions of closing and quitting, the name asked for an untitled document, and
// reloading files that changed on disk.

#include "gui/command_prompt.h"
#include "gui/edit_box.h"
#include "gui/status_bar_sources.h"
#include "lib/key_codes.h"
#include "system/file_update_watcher.h"

#include "unit/editor/doc_view_manager_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

const char kUntitled[] = "*** Untitled ***/001";

// How the user names an untitled document: the desktop's chooser (a stand-in script on PATH
// that answers what the test wrote, or cancels when there is nothing), or, with no chooser
// installed, the command line.
enum class Namer { Chooser, CommandLine };

class DocViewManagerQuestionsTest : public DocViewManagerTest
{
protected:
    DocViewManagerQuestionsTest()
    {
        const char* path = getenv("PATH");
        m_savedPath = path ? path : "";
        std::filesystem::create_directories(m_bin);
    }

    ~DocViewManagerQuestionsTest() override { setenv("PATH", m_savedPath.c_str(), 1); }

    void UseNamer(Namer namer)
    {
        m_namer = namer;
        // Nothing else is on the PATH: without the stand-in there is no chooser at all.
        const std::string script = m_bin + "/zenity";
        std::filesystem::remove(script);
        if (namer == Namer::Chooser) {
            // It waits for the test's answer; an empty one is the user's Cancel.
            std::ofstream(script) << "#!/bin/sh\nwhile [ ! -e '" << m_answer
                                  << "' ]; do /bin/sleep 0.01; done\n[ -s '" << m_answer
                                  << "' ] || exit 1\n/bin/cat '" << m_answer << "'\n";
            chmod(script.c_str(), 0755);
        }
        setenv("PATH", m_bin.c_str(), 1);
    }

    // The user gives the name asked for (or cancels with an empty one), and the frames run
    // until the editor has taken the answer.
    void AnswerName(const std::string& path)
    {
        if (m_namer == Namer::Chooser) {
            std::ofstream(m_answer) << path << (path.empty() ? "" : "\n");
            // The chooser runs on a thread of its own: its answer arrives in some later frame.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (Asking() && std::chrono::steady_clock::now() < deadline) {
                usleep(5000);
                Step();
            }
            EXPECT_FALSE(Asking()) << "the chooser's answer never arrived";
            std::filesystem::remove(m_answer);
            return;
        }
        CommandPrompt& line = GetCommandLine();
        ASSERT_TRUE(line.IsWaiting());
        EXPECT_EQ(line.GetPrompt(), "Save as:");
        if (path.empty()) {
            line.Close();
        } else {
            line.GetEditBox().SetText(path.c_str());
            line.HandleCommand("test", "EditBoxReturn", nullptr);
        }
        Step();
    }

    bool Asking()
    {
        return m_namer == Namer::Chooser ? m_dvm->IsAskingForName() : GetCommandLine().IsWaiting();
    }

    CommandPrompt& GetCommandLine()
    {
        return *dynamic_cast<CommandPrompt*>(m_gui->GetWidgetByName("CommandLine"));
    }

    std::vector<std::string> Questions()
    {
        std::vector<std::string> texts;
        for (const AnsweredMessageDialog& asked : TakeAnsweredMessageDialogs()) {
            texts.push_back(asked.text);
        }
        return texts;
    }

    std::string m_savedPath;
    const std::string m_bin = m_folder.Path() + "/bin";
    const std::string m_answer = m_folder.Path() + "/chooser.answer";
    Namer m_namer = Namer::CommandLine;
};

}  // namespace

TEST_F(DocViewManagerQuestionsTest, TheNameTypedForAnUntitledDocumentGoesToItWhicheverIsCurrent)
{
    for (const Namer namer : {Namer::CommandLine, Namer::Chooser}) {
        SCOPED_TRACE(namer == Namer::Chooser ? "chooser" : "command line");
        UseNamer(namer);
        const std::string a = File("a.txt", "alpha\n");
        const std::string b = File("b.txt", "beta\n");
        const std::string named = m_folder.Path() + "/named.txt";
        std::filesystem::remove(named);
        m_dvm->Open(a.c_str());
        m_dvm->Open(b.c_str());
        Send("New");
        Type("draft");
        m_dvm->Open(a.c_str());
        Type("edited ");

        // Close All asks about the untitled document first; Yes asks for its name. a.txt stays
        // current meanwhile, and its question waits until the name is given.
        QueueMessageDialogAnswer(ResultYes);
        QueueMessageDialogAnswer(ResultNo);
        Send("CloseAll");
        EXPECT_EQ(Questions(), std::vector<std::string>{std::string("Save changes to ") + kUntitled});
        EXPECT_EQ(CurrentPath(), a);
        AnswerName(named);

        EXPECT_EQ(ReadAll(named), "draft");
        EXPECT_EQ(ReadAll(a), "alpha\n");
        EXPECT_EQ(Questions(), std::vector<std::string>{"Save changes to " + a});
        EXPECT_EQ(m_dvm->NumDocs(), 0);
    }
}

TEST_F(DocViewManagerQuestionsTest, SaveAsFromTheChooserSavesTheDocumentThatAskedAfterASwitch)
{
    UseNamer(Namer::Chooser);
    const std::string a = File("a.txt", "alpha\n");
    const std::string b = File("b.txt", "beta\n");
    const std::string target = File("existing.txt", "keep\n");
    m_dvm->Open(a.c_str());
    m_dvm->Open(b.c_str());
    Send("SaveAsWithDialog");
    m_dvm->Open(a.c_str());
    Type("not this ");
    // The name is an existing file: the overwrite question is about b.txt's text.
    QueueMessageDialogAnswer(ResultOk);
    AnswerName(target);
    EXPECT_EQ(ReadAll(target), "beta\n");
    EXPECT_EQ(Paths(), (std::vector<std::string>{a, target}));
    EXPECT_EQ(ReadAll(a), "alpha\n");
    QueueMessageDialogAnswer(ResultNo);
    Send("CloseAll");
}

TEST_F(DocViewManagerQuestionsTest, ACancelledNameStopsTheCloseAndTheQuit)
{
    for (const Namer namer : {Namer::CommandLine, Namer::Chooser}) {
        SCOPED_TRACE(namer == Namer::Chooser ? "chooser" : "command line");
        UseNamer(namer);
        const std::string a = File("a.txt", "alpha\n");
        m_dvm->Open(a.c_str());
        Type("edited ");
        Send("New");
        Type("draft");

        QueueMessageDialogAnswer(ResultYes);
        Send("CloseAll");
        AnswerName("");
        EXPECT_EQ(Questions().size(), 1u);
        EXPECT_EQ(m_dvm->NumDocs(), 2);

        // The untitled document comes first; with its name cancelled nothing quits and
        // a.txt is not asked about.
        QueueMessageDialogAnswer(ResultYes);
        m_gui->RequestExit();
        Step();
        AnswerName("");
        Step();
        EXPECT_FALSE(m_gui->m_quit);
        EXPECT_EQ(Questions().size(), 1u);
        QueueMessageDialogAnswer(ResultNo);
        QueueMessageDialogAnswer(ResultNo);
        Send("CloseAll");
        EXPECT_EQ(Questions().size(), 2u);
        EXPECT_EQ(m_dvm->NumDocs(), 0);
    }
}

TEST_F(DocViewManagerQuestionsTest, TheQuitGoesOnOnceTheUntitledDocumentHasItsName)
{
    UseNamer(Namer::CommandLine);
    const std::string a = File("a.txt", "alpha\n");
    const std::string named = m_folder.Path() + "/named.txt";
    m_dvm->Open(a.c_str());
    Type("edited ");
    Send("New");
    Type("draft");

    // The untitled document sorts first: Yes asks for its name and the quit waits.
    QueueMessageDialogAnswer(ResultYes);
    m_gui->RequestExit();
    Step();
    EXPECT_FALSE(m_gui->m_quit);
    QueueMessageDialogAnswer(ResultYes);
    AnswerName(named);
    EXPECT_TRUE(m_gui->m_quit);
    EXPECT_EQ(Questions(),
              (std::vector<std::string>{std::string("Save changes to ") + kUntitled,
                                        "Save changes to " + a}));
    EXPECT_EQ(ReadAll(named), "draft");
    EXPECT_EQ(ReadAll(a), "edited alpha\n");
    EXPECT_EQ(ReadAll(m_folder.Path() + "/opened_files.prj"), a + ", 0\n" + named + ", 0\n");
}

TEST_F(DocViewManagerQuestionsTest, EveryWayOutAsksWhateverHoldsTheFocusOrRuns)
{
    const std::string a = File("a.txt", "alpha\n");
    m_dvm->Open(a.c_str());
    Type("edited ");

    // The menu bar holds the focus (Alt pressed, a menu open): the quit still asks.
    m_gui->SetFocus(m_gui->GetWidgetByName("MenuBar"));
    QueueMessageDialogAnswer(ResultCancel);
    m_gui->RequestExit();
    Step();
    EXPECT_FALSE(m_gui->m_quit);
    EXPECT_EQ(Questions(), std::vector<std::string>{"Save changes to " + a});

    // A quit that arrives while a load's progress box runs its nested passes waits for the
    // load to end, then asks.
    Widget progress("ModalDialog", nullptr, 10, 10);
    m_gui->SetModal(&progress);
    m_gui->RequestExit();
    Step();
    Step();
    EXPECT_FALSE(m_gui->m_quit);
    EXPECT_TRUE(Questions().empty());
    m_gui->SetModal(nullptr);
    QueueMessageDialogAnswer(ResultNo);
    Step();
    EXPECT_TRUE(m_gui->m_quit);
    EXPECT_EQ(Questions(), std::vector<std::string>{"Save changes to " + a});
}

namespace {

// Another program rewrites the file; the watcher has seen it.
void ChangeOnDisk(const std::string& path, const std::string& text)
{
    const auto before = std::filesystem::last_write_time(path);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::last_write_time(path, before + std::chrono::seconds(5));
    g_fileUpdateWatcher.GetModTimeForce(path.c_str());
}

}  // namespace

TEST_F(DocViewManagerQuestionsTest, ReloadingTakesOnlyChangedFilesAndKeepsEachViewsPlace)
{
    std::string many;
    for (int i = 0; i < 200; ++i) {
        many += "line " + std::to_string(i) + "\n";
    }
    const std::string edited = File("a.txt", "alpha\n");
    const std::string scrolled = File("b.txt", many);
    const std::string broken = File("c.txt", "gamma\n");
    const std::string plain = File("d.txt", "delta\n");
    for (const std::string& path : {edited, scrolled, broken, plain}) {
        m_dvm->Open(path.c_str());
    }
    m_dvm->Open(edited.c_str());
    Type("mine ");
    m_dvm->Open(scrolled.c_str());
    DocView* before = m_dvm->GetCurrentView();
    before->GetDocument().SetCursor(0, 150, false);
    before->m_vScrollTarget = 120.0;
    before->m_vScroll = 80.0;
    before->m_hScrollTarget = 3.0;

    ChangeOnDisk(scrolled, "changed " + many);
    ChangeOnDisk(plain, "changed delta\n");
    // c.txt cannot be read back: reloading it fails, and the others still reload.
    const auto loaded = std::filesystem::last_write_time(broken);
    std::filesystem::remove(broken);
    std::filesystem::create_directory(broken);
    std::filesystem::last_write_time(broken, loaded + std::chrono::seconds(5));
    g_fileUpdateWatcher.GetModTimeForce(broken.c_str());

    // a.txt is edited here but unchanged on disk: nobody offers to throw the edits away (an
    // answer waits in case the question comes).
    QueueMessageDialogAnswer(ResultOk);
    Send("ReloadAll");
    EXPECT_TRUE(Questions().empty());
    ClearMessageDialogAnswers();
    std::vector<std::string> texts;
    for (int i = 0; i < m_dvm->NumDocs(); ++i) {
        texts.push_back(std::string(m_dvm->GetDocument(i).GetLine(0)));
    }
    EXPECT_EQ(Paths(), (std::vector<std::string>{edited, scrolled, plain}));
    EXPECT_EQ(texts, (std::vector<std::string>{"mine alpha", "changed line 0", "changed delta"}));
    DocView* after = m_dvm->GetCurrentView();
    ASSERT_EQ(after->GetDocument().GetFilename(), scrolled);
    EXPECT_EQ(after->GetDocument().m_cursorY, 150);
    EXPECT_DOUBLE_EQ(after->m_vScroll, 120.0);
    EXPECT_DOUBLE_EQ(after->m_vScrollTarget, 120.0);
    EXPECT_DOUBLE_EQ(after->m_hScrollTarget, 3.0);

    // The explicit reload of an edited document still asks.
    m_dvm->Open(edited.c_str());
    QueueMessageDialogAnswer(ResultCancel);
    Send("ReloadDoc");
    EXPECT_EQ(Questions().size(), 1u);
    QueueMessageDialogAnswer(ResultNo);
    Send("CloseAll");
}

TEST_F(DocViewManagerQuestionsTest, ReloadFromTheFileListTakesEverySelectedFile)
{
    const std::string a = File("a.txt", "alpha\n");
    const std::string b = File("b.txt", "beta\n");
    const std::string c = File("c.txt", "gamma\n");
    for (const std::string& path : {a, b, c}) {
        m_dvm->Open(path.c_str());
    }
    for (const std::string& path : {a, b, c}) {
        ChangeOnDisk(path, "changed\n");
    }
    // Click a.txt, then Ctrl-click c.txt.
    ClickRow(1);
    m_input->HandleKeyMessage(KeyMessage::KeyDown, KeyCode::Ctrl);
    ClickRow(3);
    m_input->HandleKeyMessage(KeyMessage::KeyUp, KeyCode::Ctrl);
    ASSERT_EQ(Send("GetAllSelectedFilenames"), a + "\n" + c);
    Send("RecloadAllSelected");
    std::vector<std::string> texts;
    for (int i = 0; i < m_dvm->NumDocs(); ++i) {
        texts.push_back(std::string(m_dvm->GetDocument(i).GetLine(0)));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"changed", "beta", "changed"}));
}

// A file another program changed or removed is marked "!" in the title; the status bar says
// which. Saving over another program's change asks first, even a change the watcher has not
// heard of yet; a removed file is simply written again.
TEST_F(DocViewManagerQuestionsTest, AFileChangedOrDeletedOnDiskIsMarkedAndOnlyAChangeAsksBeforeASave)
{
    const std::string overwrite =
        "File has been externally modified since it was opened.\nDo you want to overwrite it?";
    const struct {
        const char* what;
        bool deleted;
        std::vector<std::string> questions;
    } rows[] = {
        {"changed", false, {overwrite}},
        {"deleted", true, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = File(std::string(row.what) + ".txt", "ours\n");
        m_dvm->Open(path.c_str());
        Type("x");
        if (!row.deleted) {
            const std::string unheard = File("unheard.txt", "ours\n");
            m_dvm->Open(unheard.c_str());
            Type("x");
            const auto before = std::filesystem::last_write_time(unheard);
            std::ofstream(unheard, std::ios::binary | std::ios::trunc) << "theirs\n";
            std::filesystem::last_write_time(unheard, before + std::chrono::seconds(5));
            QueueMessageDialogAnswer(ResultNo);
            Send("Save");
            EXPECT_EQ(Questions(), row.questions);
            ClearMessageDialogAnswers();
            EXPECT_EQ(ReadAll(unheard), "theirs\n");
            m_dvm->Open(path.c_str());
        }
        if (row.deleted) {
            std::filesystem::remove(path);
            g_fileUpdateWatcher.GetModTimeForce(path.c_str());
        } else {
            ChangeOnDisk(path, "theirs\n");
        }
        Step();
        EXPECT_EQ(m_dvm->m_title, "Scrivlet - [" + path + " *!]");
        DocView* view = m_dvm->GetCurrentView();
        ASSERT_TRUE(g_describeDocumentStatus);
        EXPECT_EQ(g_describeDocumentStatus(*view).m_deletedOnDisk, row.deleted);

        QueueMessageDialogAnswer(ResultYes);
        Send("Save");
        EXPECT_EQ(Questions(), row.questions);
        ClearMessageDialogAnswers();
        EXPECT_EQ(ReadAll(path), "xours\n");
        Step();
        EXPECT_EQ(m_dvm->m_title, "Scrivlet - [" + path + "]");
    }
}
