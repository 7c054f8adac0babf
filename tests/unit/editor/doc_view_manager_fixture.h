/*
 * Builds the main window for tests of the document manager, with a temporary folder as home, and
 * gives them helpers to write files, send commands and see which documents are open. The
 * constructor saves g_homeDir and sets the globals before CreateMainLayout, and takes m_dvm from
 * g_docViewManager afterwards. The destructor puts the home folder back and clears the recent
 * files and dialog answers, which would otherwise reach the next test.
 */
#pragma once

#include "app/main_layout.h"
#include "command/command_result.h"
#include "command/command_sender.h"
#include "config/settings_folder.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "editor/document_commands.h"
#include "editor/recent_files.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"

#include "unit/gui/paced_gui_fixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The main window with its document manager, files in a temporary folder that is also the
// home folder.
class DocViewManagerTest : public PacedGuiFixture
{
protected:
    DocViewManagerTest()
    {
        const std::filesystem::path root =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
        m_resources = std::make_unique<ResourceManager>((root / "data").string().c_str());
        g_resourceManager = m_resources.get();
        m_savedHome = g_homeDir;
        g_homeDir = m_folder.Path();
        ClearMessageDialogAnswers();
        g_recentFiles.Clear();
        CreateMainLayout(*m_gui);
        m_dvm = g_docViewManager;
        Step();
    }

    ~DocViewManagerTest() override
    {
        ClearMessageDialogAnswers();
        g_recentFiles.Clear();
        g_homeDir = m_savedHome;
        g_resourceManager = nullptr;
    }

    std::string File(const std::string& name, const std::string& text = "text\n")
    {
        const std::string path = m_folder.Path() + "/" + name;
        // The name may contain folders. The stream below is a temporary that closes at the end of
        // its statement, so the text is in the file when the path is returned.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string ReadAll(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string Send(const char* command, const char* arguments = nullptr)
    {
        OwnedCommandResult result(SendCommand("test", "DocViewManager", command, arguments));
        // The text "(null)" keeps a missing answer apart from an empty one.
        return result ? result.get() : "(null)";
    }

    std::string CurrentPath()
    {
        DocView* view = m_dvm->GetCurrentView();
        return view ? view->GetDocument().GetFilename() : "(none)";
    }

    std::vector<std::string> Paths()
    {
        std::vector<std::string> paths;
        for (int i = 0; i < m_dvm->NumDocs(); ++i) {
            paths.emplace_back(m_dvm->GetDocument(i).GetFilename());
        }
        return paths;
    }

    // A click on the file list's row.
    void ClickRow(int row)
    {
        // A row that is not there makes at() throw, where [] would read past the end.
        const FileListRow& target = m_dvm->Rows().at(row);
        // m_y counts from the manager's top, and half a character height puts the click inside the
        // row and not on its edge.
        Click(m_dvm->m_left + 20, m_dvm->m_top + target.m_y + g_propFont.m_charHeight / 2);
    }

    // Goes into the document directly, without key events. A file must be open, as there has to be
    // a current view.
    void Type(const char* text) { InsertText(m_dvm->GetCurrentView()->GetDocument(), text); }

    std::unique_ptr<ResourceManager> m_resources;
    std::string m_savedHome;
    DocViewManager* m_dvm = nullptr;
};

