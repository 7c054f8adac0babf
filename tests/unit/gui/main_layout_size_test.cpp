// The main window laid out at any size the window may report, from any stored splitter
// lengths, and with its splitters dragged anywhere: the output window always keeps room for its
// tab strip and a page, so drawing it never raises its "too short" assertion.

#include "app/main_layout.h"
#include "config/settings_folder.h"
#include "gui/container_tabbed.h"
#include "gui/stacking_container.h"
#include "lib/debug_utils.h"
#include "platform/message_dialog.h"
#include "platform/resource_manager.h"

#include "unit/gui/paced_gui_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kSmallestOutputHeight = 41;

// Stored lengths as a previous run, or a hand-edited widget history, left them.
struct StoredLengths {
    const char* what;
    int documents;  // "DocContainerOuterHeight"
    int output;     // "OutputWindowHeight"
};

// Test names show the row's name, not its bytes (an address among them).
void PrintTo(const StoredLengths& stored, std::ostream* out)
{
    *out << stored.what;
}

class MainLayoutSizeTest : public PacedGuiFixture
{
protected:
    MainLayoutSizeTest() : m_savedHome(g_homeDir) {}
    ~MainLayoutSizeTest() override
    {
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
        g_resourceManager = nullptr;
        g_homeDir = m_savedHome;
    }

    void Build()
    {
        const std::filesystem::path root =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
        m_resources = std::make_unique<ResourceManager>((root / "data").string().c_str());
        g_resourceManager = m_resources.get();
        g_homeDir = m_folder.Path();
        CreateMainLayout(*m_gui);
        m_output = dynamic_cast<ContainerTabbed*>(m_gui->GetWidgetByName("OutputWindow"));
        ASSERT_NE(m_output, nullptr);
        Draw();
    }

    // The window as it reports itself, whatever size was asked for.
    void WindowReports(int width, int height)
    {
        m_windows->m_width = width;
        m_windows->m_height = height;
        Draw();
    }

    // One drawn frame; a "Serious Error" box it raises is answered No and counted.
    void Draw()
    {
        QueueMessageDialogAnswer(ResultNo);
        Step(0.05, true);
        for (const AnsweredMessageDialog& dialog : TakeAnsweredMessageDialogs()) {
            m_errors.push_back(dialog.text);
        }
        ClearMessageDialogAnswers();
        g_releaseAssertsSilenced = false;
    }

    void ExpectRoomForTheOutputWindow()
    {
        EXPECT_GE(m_output->m_height, kSmallestOutputHeight);
        EXPECT_EQ(m_errors, std::vector<std::string>());
        m_errors.clear();
    }

    std::unique_ptr<ResourceManager> m_resources;
    std::string m_savedHome;
    ContainerTabbed* m_output = nullptr;
    std::vector<std::string> m_errors;
};

class StoredLengthsTest : public MainLayoutSizeTest,
                          public testing::WithParamInterface<StoredLengths>
{
};

}  // namespace

TEST_F(MainLayoutSizeTest, TheWindowAsksForAMinimumThatTheLayoutFitsIn)
{
    Build();
    // A panel of fixed height, taller than the smallest window.
    Widget panel("TallPanel", m_gui->m_root, 200, 300);
    panel.m_resizable = false;
    auto& main = dynamic_cast<StackingContainer&>(*m_gui->m_root);
    main.AddChild(&panel);
    Draw();
    int width = 0;
    int height = 0;
    m_windows->GetMinimumSize(&width, &height);
    EXPECT_GE(width, 320);
    EXPECT_GE(height, 240);
    EXPECT_GE(height, m_gui->m_root->MinimumHeight() + 8);
    // At that size everything fits, the output window at its full stored share.
    WindowReports(width, height);
    ExpectRoomForTheOutputWindow();
    EXPECT_LE(panel.m_top + panel.m_height, height);
    main.RemoveChild("TallPanel");
}

// A window manager may still give a smaller window than asked: the output window then keeps
// its room and the rest runs off the bottom.
TEST_F(MainLayoutSizeTest, TinyWindowsLeaveTheOutputWindowItsRoom)
{
    Build();
    const int sizes[][2] = {{320, 240}, {200, 180}, {150, 130}, {900, 101}, {101, 700}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        WindowReports(size[0], size[1]);
        ExpectRoomForTheOutputWindow();
    }
}

TEST_P(StoredLengthsTest, AbsurdStoredSplitterLengthsLeaveTheOutputWindowItsRoom)
{
    const StoredLengths& stored = GetParam();
    m_history->SetInt("DocContainerOuterHeight", stored.documents);
    m_history->SetInt("OutputWindowHeight", stored.output);
    Build();
    ExpectRoomForTheOutputWindow();
    WindowReports(400, 250);
    ExpectRoomForTheOutputWindow();
    WindowReports(1200, 900);
    ExpectRoomForTheOutputWindow();
}

INSTANTIATE_TEST_SUITE_P(
    MainLayout, StoredLengthsTest,
    testing::Values(StoredLengths{"tiny output", 450, 1}, StoredLengths{"zero output", 450, 0},
                    StoredLengths{"negative output", 450, -300},
                    StoredLengths{"huge documents", 2000000000, 150},
                    StoredLengths{"both negative", -5, -5}, StoredLengths{"both zero", 0, 0},
                    StoredLengths{"huge output", 100, 2000000000}),
    // Named by what they store: a name made of the value's bytes would hold an address, which
    // differs between the run that lists the tests and the run that runs one.
    [](const testing::TestParamInfo<StoredLengths>& row) {
        std::string name = row.param.what;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

TEST_F(MainLayoutSizeTest, ASplitterDraggedFarPastEitherEdgeLeavesTheOutputWindowItsRoom)
{
    Build();
    const Widget& documents = *m_gui->GetWidgetByName("DocContainerOuter");
    const int x = m_output->m_left + m_output->m_width / 2;
    // To the window's bottom edge, past it, to the top and past that; each time the window
    // then shrinks to its smallest and grows back.
    for (const int to : {596, 599, 2000, 0, -500}) {
        SCOPED_TRACE(to);
        const int splitter = documents.m_top + documents.m_height + 1;
        MoveMouse(x, splitter);
        Draw();
        PressLeft(x, splitter);
        Draw();
        MoveMouse(x, (splitter + to) / 2);
        Draw();
        MoveMouse(x, to);
        Draw();
        ReleaseLeft();
        Draw();
        ExpectRoomForTheOutputWindow();
        EXPECT_GE(m_history->GetInt("OutputWindowHeight", 0), kSmallestOutputHeight);
        WindowReports(800, 240);
        ExpectRoomForTheOutputWindow();
        WindowReports(800, 600);
    }
}
