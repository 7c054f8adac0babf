/*
 * Runs WindowManager against a real SDL window and compares its size, position, clip rectangle and
 * back buffer with the values asked for. PlaceWindow works on plain numbers, so a table checks it
 * without a window. In the window tests Open creates the window and drains the events of its
 * creation, a test then queues synthetic SDL events, and PumpMessages must run before their effect
 * can be checked. The effects show up in the manager, in the global g_backBuffer and in the
 * fixture's InputManager, which is published through g_inputManager.
 */
#include "platform/window_manager.h"

#include "platform/back_buffer.h"
#include "platform/input_manager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// One saved geometry and the placement expected for it. The table includes both ends of the int
// range: at 2147483647 the sum of left and width no longer fits an int, so the edge checks have to
// cope with that.
struct PlacementCase {
    int left;
    int top;
    int width;
    int height;
    WindowPlacement expected;
};

// A 1920 x 1080 desktop.
const PlacementCase kPlacements[] = {
    {200, 100, 800, 600, {200, 100, 800, 600}},
    {200, 100, 100, 100, {200, 100, 320, 240}},
    {200, 100, 5000, 4000, {200, 100, 3000, 2300}},
    {-1, -1, 800, 600, {-1, 0, 800, 600}},
    {1820, 840, 800, 600, {1820, 840, 800, 600}},
    {-700, 100, 800, 600, {-700, 100, 800, 600}},
    {1900, 100, 800, 600, {1820, 100, 800, 600}},
    // Wholly off the desktop: placed within it.
    {5000, 100, 800, 600, {1120, 100, 800, 600}},
    {-2000, 100, 800, 600, {0, 100, 800, 600}},
    {-2000, 100, 100, 100, {0, 100, 320, 240}},
    {200, 5000, 800, 600, {200, 480, 800, 600}},
    {2147483647, 2147483647, 800, 600, {1120, 480, 800, 600}},
    {-2147483647 - 1, -2147483647 - 1, 800, 600, {0, 0, 800, 600}},
    {5000, 100, 2500, 600, {0, 100, 2500, 600}},
};

TEST(PlaceWindow, ClampsTheSizeAndKeepsTheWindowOnTheDesktop)
{
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top) + " " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        // Size is clamped first, to between 320 x 240 and 3000 x 2300, then the position. A window
        // partly on the desktop keeps 100 pixels in view: left 1900 becomes 1920 - 100 = 1820,
        // while -700 with width 800 stays, as its right edge is at 100. One wholly outside is
        // moved fully in: left 5000 becomes 1920 - 800 = 1120. With width 2500 that would be -580,
        // so it becomes 0. A top above the desktop becomes 0, which keeps the title bar in reach.
        const WindowPlacement placement = PlaceWindow(c.left, c.top, c.width, c.height, 1920, 1080);
        EXPECT_EQ(placement.x, c.expected.x);
        EXPECT_EQ(placement.y, c.expected.y);
        EXPECT_EQ(placement.width, c.expected.width);
        EXPECT_EQ(placement.height, c.expected.height);
    }
}

class RecordingFileOpenHandler : public FileOpenHandler
{
public:
    // The path is copied into a string, so the list can be compared after PumpMessages has
    // returned, whatever became of the event's own buffer.
    void OpenFileRequest(const char* path) override { m_paths.emplace_back(path); }
    std::vector<std::string> m_paths;
};

// Gives each test its own input manager and window manager. The global g_inputManager points to
// the former for the length of the test.
class WindowManagerTest : public testing::Test
{
protected:
    WindowManagerTest()
    {
        // Member initialisers run before this body, so the WindowManager is already constructed
        // when the global is set; the window itself comes later, in Open.
        g_inputManager = &m_input;
    }
    ~WindowManagerTest() override
    {
        // The window manager goes first, while the global still points to a live input manager.
        // Left to the member destructors, it would go after the pointer had been cleared.
        m_windows.reset();
        g_inputManager = nullptr;
    }

    // Opens the window and handles what its opening queued.
    void Open(int left, int top, int width, int height)
    {
        m_windows->CreateWin(left, top, width, height, true);
        ASSERT_NE(Window(), nullptr);
        m_windows->PumpMessages();
        // A quit flag set while opening would make a later check for a quit request pass without
        // its event.
        m_input.m_quitRequested = false;
    }

    SDL_Window* Window() const { return static_cast<SDL_Window*>(m_windows->NativeWindow()); }

    static void PushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0)
    {
        // The zeroed event leaves windowID at 0, so these tests depend on PumpMessages taking
        // window events without matching that ID to the window.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        // SDL_PushEvent gives 1 for a queued event, 0 for one held back by a filter and a negative
        // number on failure, so just 1 will do.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    static void PushDrop(const char* path)
    {
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        event.drop.file = SDL_strdup(path);  // the receiver frees it, as it does SDL's own
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Declared before m_windows, and therefore constructed before it and destroyed after it.
    InputManager m_input;
    std::unique_ptr<WindowManager> m_windows = std::make_unique<WindowManager>();
};

}  // namespace

TEST_F(WindowManagerTest, OpensAtTheSavedSizeWithABackBufferOfTheClientSize)
{
    Open(50, 60, 640, 480);
    EXPECT_EQ(m_windows->m_width, 640);
    EXPECT_EQ(m_windows->m_height, 480);
    EXPECT_EQ(g_backBuffer.Width(), 640);
    EXPECT_EQ(g_backBuffer.Height(), 480);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Window(), &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_STREQ(SDL_GetWindowTitle(Window()), "Scrivlet");

    // Starting from -1 shows that GetClipRect really writes the zeros expected below.
    int x = -1;
    int y = -1;
    m_windows->GetClipRect(&x, &y, &width, &height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
}

TEST_F(WindowManagerTest, ATooSmallSavedSizeOpensAtTheMinimum)
{
    Open(50, 60, 100, 100);
    EXPECT_EQ(m_windows->m_width, 320);
    EXPECT_EQ(m_windows->m_height, 240);
    EXPECT_EQ(g_backBuffer.Width(), 320);
    EXPECT_EQ(g_backBuffer.Height(), 240);
}

TEST_F(WindowManagerTest, FlipShowsTheBackBuffer)
{
    Open(0, 0, 320, 240);
    std::fill(g_backBuffer.Pixels(), g_backBuffer.Pixels() + 320 * 240, 0x00123456u);
    // Marks the pixel at x 20, y 10, index 3220. Rows of the back buffer follow each other without
    // padding, 320 pixels apart.
    g_backBuffer.Pixels()[10 * 320 + 20] = 0x00ABCDEFu;
    m_windows->Flip();

    SDL_Surface* surface = SDL_GetWindowSurface(Window());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    Uint32 pixels[2] = {};
    // The window's surface has whatever pixel format the platform chose, so the marked pixel and
    // its right neighbour are converted to a known one. The source address uses pitch, the bytes
    // per row, which may be more than width times pixel size.
    ASSERT_EQ(SDL_ConvertPixels(2, 1, surface->format->format,
                                static_cast<const char*>(surface->pixels) + 10 * surface->pitch +
                                    20 * surface->format->BytesPerPixel,
                                surface->pitch, SDL_PIXELFORMAT_RGB888, pixels, sizeof pixels),
              0)
        << SDL_GetError();
    // The top byte of this format carries no colour, so it is masked out.
    EXPECT_EQ(pixels[0] & 0x00FFFFFFu, 0x00ABCDEFu);
    EXPECT_EQ(pixels[1] & 0x00FFFFFFu, 0x00123456u);
}

TEST_F(WindowManagerTest, SetTitleChangesTheCaption)
{
    Open(0, 0, 640, 480);
    m_windows->SetTitle("notes.txt - Scrivlet");
    EXPECT_STREQ(SDL_GetWindowTitle(Window()), "notes.txt - Scrivlet");
}

TEST_F(WindowManagerTest, ClipRectIsKeptAndLimitsTheBackBuffer)
{
    Open(0, 0, 640, 480);
    // The rectangle has to arrive in two places, the manager's own copy and the back buffer that
    // drawing goes through; both are read back.
    m_windows->SetClipRect(10, 20, 30, 40);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    m_windows->GetClipRect(&x, &y, &width, &height);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 40);
    g_backBuffer.GetClipRect(&x, &y, &width, &height);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 40);
}

TEST_F(WindowManagerTest, QuitAndCloseRequestsReachTheInputManager)
{
    Open(0, 0, 640, 480);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    m_windows->PumpMessages();
    EXPECT_TRUE(m_input.m_quitRequested);

    // Cleared so that the second check can pass only through the close event.
    m_input.m_quitRequested = false;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    m_windows->PumpMessages();
    EXPECT_TRUE(m_input.m_quitRequested);
    // The window stays: the main loop decides whether the program ends.
    EXPECT_NE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_SHOWN, 0u);
}

TEST_F(WindowManagerTest, EveryDroppedFileGoesToTheHandlerInOrder)
{
    Open(0, 0, 640, 480);
    // A drop without a handler is consumed, not saved up: the list checked at the end starts with
    // one.txt.
    PushDrop("/tmp/ignored.txt");  // no handler yet
    m_windows->PumpMessages();

    RecordingFileOpenHandler handler;
    m_windows->m_fileOpenHandler = &handler;
    PushDrop("/tmp/one.txt");
    PushDrop("/tmp/two words.txt");
    PushDrop("/tmp/three.c");
    m_windows->PumpMessages();
    EXPECT_EQ(handler.m_paths,
              (std::vector<std::string>{"/tmp/one.txt", "/tmp/two words.txt", "/tmp/three.c"}));
}

TEST_F(WindowManagerTest, ASizeChangeResizesTheBackBuffer)
{
    Open(0, 0, 640, 480);
    // A small clip beforehand shows that the resize replaces it with the whole new area.
    m_windows->SetClipRect(10, 10, 10, 10);
    // The SDL window is still 640 x 480 here, so 900 x 700 can come only from the event's data.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 900, 700);
    m_windows->PumpMessages();
    EXPECT_EQ(m_windows->m_width, 900);
    EXPECT_EQ(m_windows->m_height, 700);
    EXPECT_EQ(g_backBuffer.Width(), 900);
    EXPECT_EQ(g_backBuffer.Height(), 700);
    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
    m_windows->GetClipRect(&x, &y, &width, &height);
    EXPECT_EQ(width, 900);
    EXPECT_EQ(height, 700);
}

// Without a window manager to honour the size hints, the window can be made smaller from
// outside; it goes back to its minimum, and the program sees no smaller size.
TEST_F(WindowManagerTest, ASizeBelowTheMinimumIsTakenBackToIt)
{
    Open(0, 0, 640, 480);
    m_windows->SetMinimumSize(500, 400);
    int width = 0;
    int height = 0;
    SDL_GetWindowMinimumSize(Window(), &width, &height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 400);

    struct Case {
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // Width and height are held to the minimum separately: 900 x 100 becomes 900 x 400.
    for (const Case& row : {Case{200, 100, 500, 400}, Case{900, 100, 900, 400},
                            Case{600, 450, 600, 450}}) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, row.width, row.height);
        m_windows->PumpMessages();
        EXPECT_EQ(m_windows->m_width, row.expectedWidth);
        EXPECT_EQ(m_windows->m_height, row.expectedHeight);
        EXPECT_EQ(g_backBuffer.Width(), row.expectedWidth);
        EXPECT_EQ(g_backBuffer.Height(), row.expectedHeight);
        // A pushed event does not resize the SDL window. Its real size is therefore compared only
        // where the manager had to correct the size and so set it itself.
        if (row.width != row.expectedWidth || row.height != row.expectedHeight) {
            SDL_GetWindowSize(Window(), &width, &height);
            EXPECT_EQ(width, row.expectedWidth);
            EXPECT_EQ(height, row.expectedHeight);
        }
    }

    // Never below the smallest size a saved geometry opens at.
    m_windows->SetMinimumSize(10, 10);
    m_windows->GetMinimumSize(&width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 100, 100);
    m_windows->PumpMessages();
    EXPECT_EQ(m_windows->m_width, 320);
    EXPECT_EQ(m_windows->m_height, 240);
}

TEST_F(WindowManagerTest, AMoveRecordsTheOuterPosition)
{
    Open(0, 0, 640, 480);
    // SDL reports the position of the client area, while m_left and m_top are those of the frame.
    // With a border of 4 and a title of 20, 300,200 would be recorded as 296,176.
    PushWindowEvent(SDL_WINDOWEVENT_MOVED, 300, 200);
    m_windows->PumpMessages();
    EXPECT_EQ(m_windows->m_left, 300 - m_windows->m_borderWidth);
    EXPECT_EQ(m_windows->m_top, 200 - m_windows->m_borderWidth - m_windows->m_titleHeight);
}

TEST_F(WindowManagerTest, FocusAndKeysGoToTheInputManager)
{
    Open(0, 0, 640, 480);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    m_windows->PumpMessages();
    EXPECT_FALSE(m_input.m_windowHasFocus);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "q", sizeof text.text.text);
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    m_windows->PumpMessages();
    EXPECT_TRUE(m_input.m_windowHasFocus);
    // The typed keys are read after Advance, not straight after the pump. The count is asserted
    // first, so that element 0 exists when it is read.
    m_input.Advance();
    ASSERT_EQ(m_input.m_numKeysTyped, 1);
    EXPECT_EQ(m_input.m_keysTyped[0], 'q');
}

TEST_F(WindowManagerTest, MouseInWindowIncludesTheEdges)
{
    Open(0, 0, 640, 480);
    const struct {
        int x;
        int y;
        bool inside;
    } cases[] = {{0, 0, true}, {640, 480, true}, {320, 240, true}, {641, 10, false},
                 {10, 481, false}, {-1, -1, false}};
    // The far edges count as inside: 640,480 is one past the last pixel, 639,479, and is accepted,
    // while 641 and 481 are not.
    for (const auto& c : cases) {
        m_input.m_mouseX = c.x;
        m_input.m_mouseY = c.y;
        EXPECT_EQ(m_windows->IsMouseInWindow(), c.inside) << c.x << "," << c.y;
    }
}
