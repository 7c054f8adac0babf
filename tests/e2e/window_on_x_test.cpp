// The window layer on a real X server: what is drawn into the back buffer is what the screen
// shows after a flip, and keys typed by the X tools reach the per-frame input state.

#include "e2e/screen_reader.h"
#include "e2e/x_server_fixture.h"
#include "platform/back_buffer.h"
#include "platform/colour.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/texture.h"
#include "platform/window_manager.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

std::filesystem::path SourceRoot()
{
    // This file is tests/e2e/window_on_x_test.cpp.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// Seconds the window's frames run until what a test waits for has arrived.
constexpr double kFramePatience = 10.0;

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = getenv(name)) {
            m_old = old;
            m_hadOld = true;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        if (m_hadOld) {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_hadOld = false;
};

// A test pattern of both fonts, colours, lines and an icon.
void DrawTestPattern()
{
    const Colour paper{250, 250, 245, 255};
    const Colour ink{20, 20, 30, 255};
    DrawFilledBox(0, 0, kWidth, kHeight, paper);
    DrawFilledBox(0, 0, kWidth, 22, Colour{200, 210, 230, 255});
    DrawHLine(0, 22, kWidth, Colour{90, 100, 130, 255});

    SetTextColour(ink);
    DrawTextLeft(g_propFont, 6, 4, "Interface font: %s, the quick brown fox", "DejaVu Sans");
    DrawTextRight(g_propFont, kWidth - 6, 4, "FPS: %d", 60);

    const struct {
        const char* text;
        Colour colour;
    } code[] = {
        {"int main(int argc, char** argv)", Colour{30, 60, 200, 255}},
        {"{", ink},
        {"    // Document font: fixed pitch", Colour{30, 140, 60, 255}},
        {"    printf(\"caf\xe9 \x80 5\\n\");", Colour{170, 40, 160, 255}},
        {"    return 0;\t\x01\x02 control bytes", ink},
        {"}", ink},
    };
    float y = 32;
    for (const auto& line : code) {
        SetTextColour(line.colour);
        g_mainFont.DrawText(28, y, line.text, 200);
        y += static_cast<float>(g_mainFont.m_charHeight);
    }

    DrawOutlineBox(20, 200, 200, 60, ink);
    DrawStippleBox(24, 204, 90, 52, Colour{120, 120, 200, 255});
    DrawBevelBox(240, 200, 100, 60, Colour{255, 255, 255, 255}, Colour{100, 100, 100, 255});

    Texture bookmark;
    bookmark.Initialise((SourceRoot() / "data/icons/bookmark.bmp").c_str());
    bookmark.Draw(6, 32);
    Texture icon;
    icon.Initialise((SourceRoot() / "data/icons/scrivlet_32x32.bmp").c_str());
    icon.Draw(360, 214);
}

class WindowOnX : public XServerFixture
{
protected:
    void SetUp() override
    {
        XServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_environment.push_back(std::make_unique<ScopedEnvironment>("DISPLAY", m_display->Name().c_str()));
        m_environment.push_back(std::make_unique<ScopedEnvironment>("SDL_VIDEODRIVER", nullptr));
        m_environment.push_back(std::make_unique<ScopedEnvironment>("WAYLAND_DISPLAY", nullptr));
        // SDL asks the desktop bus for an input method, and the bus library keeps that
        // connection's buffers to the end of the process.
        m_environment.push_back(std::make_unique<ScopedEnvironment>(
            "DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"));

        g_inputManager = &m_input;
        g_windowManager = &m_windows;
        m_windows.CreateWin(20, 20, kWidth, kHeight, true);
        ASSERT_NE(m_windows.NativeWindow(), nullptr);
        ASSERT_TRUE(WaitUntil(
            [&] {
                m_windows.PumpMessages();
                m_window = m_display->FindWindow("Scrivlet");
                return !m_window.empty();
            },
            kFramePatience));
    }

    void TearDown() override
    {
        g_windowManager = nullptr;
        g_inputManager = nullptr;
    }

    // Runs frames as the main loop does until the X tools' keys have all arrived: every key
    // that went down in some frame, and every character typed.
    void RunFramesUntil(const std::function<bool()>& done)
    {
        m_keysDown.clear();
        m_typed.clear();
        WaitUntil(
            [&] {
                m_input.Advance();
                for (int code = 0; code < 256; ++code) {
                    if (g_keyDowns[code]) {
                        m_keysDown.insert(code);
                    }
                }
                m_typed.append(reinterpret_cast<const char*>(m_input.m_keysTyped),
                               static_cast<size_t>(m_input.m_numKeysTyped));
                m_windows.PumpMessages();
                return done();
            },
            kFramePatience);
    }

    std::vector<std::unique_ptr<ScopedEnvironment>> m_environment;
    InputManager m_input;
    WindowManager m_windows;
    std::string m_window;
    std::set<int> m_keysDown;
    std::string m_typed;
};

}  // namespace

TEST_F(WindowOnX, TheScreenShowsExactlyTheFlippedBackBuffer)
{
    g_propFont.Initialise("DejaVu Sans", 8, false);
    g_mainFont.Initialise("DejaVu Sans Mono", 10, true);
    DrawTestPattern();
    const std::vector<uint32_t> drawn(g_backBuffer.Pixels(),
                                      g_backBuffer.Pixels() + kWidth * kHeight);

    ScreenReader screen(m_display->Name());
    ASSERT_TRUE(screen.IsOpen());
    std::vector<uint32_t> shown;
    WaitUntil(
        [&] {
            m_windows.PumpMessages();
            m_windows.Flip();
            shown = screen.Read(m_window, kWidth, kHeight);
            return shown == drawn;
        },
        kFramePatience);
    if (const char* folder = getenv("SCRIVLET_SCREENSHOT_DIR")) {
        SavePicture(std::string(folder) + "/test_pattern.ppm", shown, kWidth, kHeight);
    }
    ASSERT_EQ(shown.size(), drawn.size());
    size_t different = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        different += shown[i] != drawn[i] ? 1 : 0;
    }
    EXPECT_EQ(different, 0u) << "of " << drawn.size() << " pixels";
    // The pattern really has text in it: ink of both fonts on the paper.
    EXPECT_GT(std::count(drawn.begin(), drawn.end(), 0x14141e), 50);
}

TEST_F(WindowOnX, AFrameSendsItsChangesAndAWindowShownAgainGetsItsWholePicture)
{
    ScreenReader screen(m_display->Name());
    ASSERT_TRUE(screen.IsOpen());
    const auto flipUntilShown = [&](const char* what) {
        const std::vector<uint32_t> drawn(g_backBuffer.Pixels(),
                                          g_backBuffer.Pixels() + kWidth * kHeight);
        std::vector<uint32_t> shown;
        WaitUntil(
            [&] {
                m_windows.PumpMessages();
                m_windows.Flip();
                shown = screen.Read(m_window, kWidth, kHeight);
                return shown == drawn;
            },
            kFramePatience);
        EXPECT_TRUE(shown == drawn) << what;
    };
    DrawFilledBox(0, 0, kWidth, kHeight, Colour{250, 250, 245, 255});
    DrawFilledBox(30, 40, 200, 100, Colour{30, 60, 200, 255});
    flipUntilShown("the first frame");
    // A blinking cursor and a figure far from it change in one frame.
    DrawFilledBox(100, 60, 2, 15, Colour{20, 20, 30, 255});
    DrawFilledBox(kWidth - 20, 4, 12, 9, Colour{200, 0, 0, 255});
    flipUntilShown("a frame with two small changes");
    DrawFilledBox(100, 60, 2, 15, Colour{30, 60, 200, 255});
    flipUntilShown("the cursor gone again");

    ASSERT_TRUE(m_display->HideAndShowWindow(m_window));
    flipUntilShown("the same frame after the window was shown again");
}

TEST_F(WindowOnX, KeysFromTheXToolsReachTheInputState)
{
    struct Case {
        const char* keys;         // as xdotool names them
        std::set<int> downs;      // virtual-key codes that went down
        std::string typed;        // characters typed
    };
    const Case cases[] = {
        {"ctrl+a", {17, 65}, ""},
        {"x", {88}, "x"},
        {"shift+x", {16, 88}, "X"},
        {"Delete", {46}, "\x7f"},
        {"Escape", {27}, ""},
        {"Return", {13}, "\r"},
        {"F10", {121}, ""},
        {"KP_Add", {107}, "+"},
        {"semicolon", {186}, ";"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.keys);
        ASSERT_TRUE(m_display->PressKey(m_window, item.keys));
        RunFramesUntil([&] {
            bool all = m_typed.size() >= item.typed.size();
            for (int code : item.downs) {
                all = all && m_keysDown.count(code) != 0;
            }
            // Every key is up again once the press is over.
            for (int code : item.downs) {
                all = all && g_keys[code] == 0;
            }
            return all;
        });
        EXPECT_EQ(m_keysDown, item.downs);
        EXPECT_EQ(m_typed, item.typed);
    }
}
