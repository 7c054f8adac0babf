#pragma once

#include "editor/results_view.h"
#include "gui/gui_manager.h"
#include "script/python_bridge.h"

#include "unit/editor/doc_view_manager_fixture.h"

#include <memory>
#include <string>
#include <vector>

// The main window with its documents and its "Python" page, and a bridge made on demand with
// a program folder of the test's own or the source tree's, so that data/startup.py is the
// test's or the shipped one.
class PythonBridgeTest : public DocViewManagerTest
{
protected:
    ~PythonBridgeTest() override { m_bridge.reset(); }

    // A program folder in the temporary folder whose data/startup.py holds the text.
    std::string ProgramWithStartup(const std::string& text)
    {
        File("program/data/startup.py", text);
        return m_folder.Path() + "/program";
    }

    void StartBridge(const std::string& programFolder)
    {
        m_bridge.reset();
        m_bridge = std::make_unique<PythonBridge>(programFolder, m_folder.Path(),
                                                  [this] { return m_interruptKeyHeld; });
        m_bridge->Start();
    }

    // Sends the command to "Script" and answers its result: its text, "nothing" or "(null)".
    std::string Call(const char* function, const char* arguments = nullptr)
    {
        OwnedCommandResult result(SendCommand("test", "Script", function, arguments));
        if (!result) {
            return "(null)";
        }
        return result.get() == g_nothing ? "nothing" : result.get();
    }

    ResultsView& Output()
    {
        return *dynamic_cast<ResultsView*>(m_gui->GetWidgetByName("PythonOutput"));
    }

    // The page's lines after the empty one it starts with.
    std::vector<std::string> OutputLines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < Output().NumLines(); ++i) {
            lines.push_back(Output().Line(i).m_text);
        }
        if (!lines.empty() && lines.front().empty()) {
            lines.erase(lines.begin());
        }
        return lines;
    }

    bool m_interruptKeyHeld = false;
    std::unique_ptr<PythonBridge> m_bridge;
};
