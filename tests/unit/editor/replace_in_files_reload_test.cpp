// Replace in files and the documents open in the editor: the document of a rewritten file shows
// the new text at once, whatever the file watcher has seen so far, and one with edits asks
// before they are thrown away.

#include "editor/find_bar.h"
#include "gui/edit_box.h"
#include "system/file_update_watcher.h"

#include "support/wait_until.h"
#include "unit/editor/doc_view_manager_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class ReplaceInFilesReloadTest : public DocViewManagerTest
{
protected:
    // Written a day ago, so that a rewrite now is seen to change its time.
    std::string OldFile(const std::string& name, const std::string& text)
    {
        const std::string path = File(name, text);
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
        return path;
    }

    // Replace in files over the folder, run until the search thread is done.
    bool ReplaceInFolder(const std::string& folder, const char* find, const char* replacement)
    {
        auto* bar = dynamic_cast<FindBar*>(m_gui->GetWidgetByName("FindBar"));
        if (!bar) {
            return false;
        }
        bar->SetMode(3);
        bar->m_findBox->SetText(find);
        bar->m_replaceBox->SetText(replacement);
        bar->m_pathBox->SetText(folder.c_str());
        bar->StartFilesSearch();
        return WaitUntil([&] {
            Step();
            return !bar->IsBusy();
        });
    }

    Document& DocumentOf(const std::string& path)
    {
        return m_dvm->GetDocument(m_dvm->FindByPath(path));
    }
};

}  // namespace

TEST_F(ReplaceInFilesReloadTest, AnOpenDocumentShowsTheNewTextAndAnEditedOneAsksFirst)
{
    const std::string plain = OldFile("tree/plain.txt", "a dog\n");
    const std::string edited = OldFile("tree/edited.txt", "dog\n");
    for (const std::string& path : {plain, edited}) {
        ASSERT_GE(m_dvm->Open(path.c_str()), 0) << path;
        // The watcher has polled since the load and holds the day-old time.
        g_fileUpdateWatcher.GetModTimeForce(path.c_str());
    }
    Type("my ");

    // The user keeps the edits.
    QueueMessageDialogAnswer(ResultCancel);
    ASSERT_TRUE(ReplaceInFolder(m_folder.Path() + "/tree", "dog", "cat"));
    std::vector<std::string> questions;
    for (const AnsweredMessageDialog& question : TakeAnsweredMessageDialogs()) {
        questions.push_back(question.text);
    }
    EXPECT_EQ(questions, std::vector<std::string>{"Attempting to reload\n" + edited +
                                                  " is locally modified.\nYou will lose your "
                                                  "changes?"});

    EXPECT_EQ(ReadAll(plain), "a cat\n");
    EXPECT_EQ(std::string(DocumentOf(plain).GetLine(0)), "a cat");
    EXPECT_FALSE(DocumentOf(plain).IsModified());
    // Nothing is left that would take the new file for another program's change.
    EXPECT_FALSE(DocumentOf(plain).IsChangedOnDisk());

    EXPECT_EQ(ReadAll(edited), "cat\n");
    EXPECT_EQ(std::string(DocumentOf(edited).GetLine(0)), "my dog");
    EXPECT_TRUE(DocumentOf(edited).IsModified());
}
