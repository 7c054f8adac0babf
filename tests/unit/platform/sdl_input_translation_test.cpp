/*
 * Feeds hand-built SDL events to the input translation and checks what comes out: virtual key
 * codes, typed UTF-8 bytes, and mouse, focus and quit state. The small builders fill only the
 * event fields a test needs, and two table tests call the key and text conversions directly. The
 * others pass events through TranslateSdlInputEvent into an InputManager. Key results are read
 * from the global key arrays after Advance, which closes a frame, while pointer position, wheel
 * and focus can be read straight after the event.
 */
#include "platform/linux/sdl_input_translation.h"

#include "platform/input_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The modifiers are passed in because nothing here derives them from earlier events: a key typed
// with Ctrl must be given KMOD_LCTRL as well as following a Ctrl press.
SDL_Event KeyEvent(bool down, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event TextEvent(const char* text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event is zeroed and one byte less than the buffer is copied, so the text is always
    // terminated. Longer text would be cut there, perhaps inside a character.
    strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event WindowEvent(Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// The position stays at 0, 0; a test that cares where the click lands sets x and y itself.
SDL_Event ButtonEvent(bool down, Uint8 button)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event WheelEvent(int y, bool flipped)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

// Turns an array of 256 flags into the set of codes that are on, so a comparison covers the whole
// array, catches unexpected codes too, and a failure prints the codes.
std::set<int> SetCodes(const unsigned char* flags)
{
    std::set<int> codes;
    for (int code = 0; code < 256; ++code) {
        if (flags[code]) {
            codes.insert(code);
        }
    }
    return codes;
}

}  // namespace

TEST(SdlInputTranslation, KeysGetWindowsVirtualKeyCodes)
{
    // Each row gives the physical key, the layout's key, the modifiers and the expected code, with
    // 0 for a key that has none. Letters and digits use their ASCII codes, so A is 65 and 1 is 49,
    // and function keys count up from F1 at 112, so F13 is 124. With Num Lock a keypad digit is 96
    // plus the digit, 103 for 7; without it the same key is Home, 36. Left and right modifiers
    // share one code.
    const struct {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Uint16 mod;
        int virtualKey;
    } cases[] = {
        {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 65},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_SHIFT, 90},
        // A layout with the letters elsewhere: the letter counts, not the position.
        {SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 65},
        {SDL_SCANCODE_SEMICOLON, SDLK_s, KMOD_NONE, 83},
        // A layout without Latin letters: the position counts.
        {SDL_SCANCODE_F, 0x430, KMOD_NONE, 70},
        {SDL_SCANCODE_1, SDLK_1, KMOD_NONE, 49},
        {SDL_SCANCODE_0, SDLK_0, KMOD_NONE, 48},
        {SDL_SCANCODE_2, 0xE9, KMOD_NONE, 50},
        {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 112},
        {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, 121},
        {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 123},
        {SDL_SCANCODE_F13, SDLK_F13, KMOD_NONE, 124},
        {SDL_SCANCODE_F24, SDLK_F24, KMOD_NONE, 135},
        // Punctuation by its US position, whatever the layout puts there.
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, KMOD_NONE, 186},
        {SDL_SCANCODE_SEMICOLON, 0xF6, KMOD_NONE, 186},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_NONE, 187},
        {SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_NONE, 188},
        {SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_NONE, 189},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_NONE, 190},
        {SDL_SCANCODE_SLASH, SDLK_SLASH, KMOD_NONE, 191},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, KMOD_NONE, 192},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_NONE, 219},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, KMOD_NONE, 220},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, KMOD_NONE, 221},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, KMOD_NONE, 222},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
        {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_NONE, 19},
        {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_NONE, 20},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 32},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, 33},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, 34},
        {SDL_SCANCODE_END, SDLK_END, KMOD_NONE, 35},
        {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, 36},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 37},
        {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 38},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 39},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 40},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, 45},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 46},
        {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM, 144},
        {SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, KMOD_NONE, 145},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 16},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL, 17},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL, 17},
        {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 18},
        {SDL_SCANCODE_RALT, SDLK_RALT, KMOD_RALT, 18},
        // AltGr has no code of its own.
        {SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE, 0},
        {SDL_SCANCODE_MODE, SDLK_MODE, KMOD_MODE, 0},
        // Keypad digits follow Num Lock.
        {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NUM, 96},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 103},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NUM, 105},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 110},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, 45},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, 36},
        {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, 38},
        {SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, 34},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, 46},
        {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, KMOD_NONE, 106},
        {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, 107},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_NONE, 109},
        {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, KMOD_NONE, 111},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 13},
        {SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP, KMOD_NONE, 0},
    };
    // Only the key description is passed, with no event or InputManager, so the result can depend
    // on nothing but these three fields.
    for (const auto& c : cases) {
        SDL_Keysym key{};
        key.scancode = c.scancode;
        key.sym = c.sym;
        key.mod = c.mod;
        EXPECT_EQ(VirtualKeyOfSdlKey(key), c.virtualKey)
            << "scancode " << c.scancode << ", key " << c.sym;
    }
}

TEST(SdlInputTranslation, TextStaysUtf8AndMalformedBytesAreDropped)
{
    // Valid sequences pass unchanged at any length from one to four bytes; bad bytes vanish
    // without a replacement character and without taking a good neighbour along, so C3 followed by
    // a gives just a. C0 AF is a slash spread over two bytes, and ED A0 80 is the surrogate D800.
    // Some literals are split in two because a following a or b would otherwise be read as part of
    // the hex escape.
    const struct {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"a", "a"},
        {"?", "?"},
        {"\xC3\xA9", "\xC3\xA9"},                  // e acute
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},            // euro sign
        {"\xE6\x97\xA5", "\xE6\x97\xA5"},            // outside Windows-1252 too
        {"a\xE6\x97\xA5" "b", "a\xE6\x97\xA5" "b"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // outside the basic plane
        {"\xFF" "a", "a"},                         // malformed
        {"\xC3", ""},                              // cut short
        {"\xC3" "a", "a"},
        {"\xC0\xAF", ""},                          // overlong
        {"\xED\xA0\x80", ""},                      // surrogate
        {"x\xC2\xA0y", "x\xC2\xA0y"},               // no-break space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToTypedBytes(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(SdlInputTranslation, KeyAndTextEventsTypeAsTheWindowsMessagesWould)
{
    // Modifier presses shared by the rows below. AltGr arrives as SDLK_MODE, which has no virtual
    // key code, so it adds nothing to the expected sets.
    const SDL_Event ctrlDown = KeyEvent(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_LCTRL);
    const SDL_Event altDown = KeyEvent(true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    const SDL_Event altGrDown = KeyEvent(true, SDL_SCANCODE_RALT, SDLK_MODE, KMOD_MODE);
    const SDL_Event shiftDown = KeyEvent(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
    // Each row lists the events of one frame, then the codes expected as pressed, released and
    // held, then the typed bytes. A text event carries no modifiers, so whether its text counts
    // must follow from the events before it: Ctrl+A and Alt+X type nothing, while AltGr+Q types @
    // and text after a Ctrl release is kept. Backspace, Tab, Enter and Delete come with no text
    // event, so their bytes come from the key press. A repeated press sets its code once but types
    // its byte again.
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        std::set<int> downs;
        std::set<int> ups;
        std::set<int> held;
        std::string typed;
    } cases[] = {
        {"a",
         {KeyEvent(true, SDL_SCANCODE_A, SDLK_a, KMOD_NONE), TextEvent("a"),
          KeyEvent(false, SDL_SCANCODE_A, SDLK_a, KMOD_NONE)},
         {65}, {}, {65}, "a"},
        {"ctrl+a",
         {ctrlDown, KeyEvent(true, SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), TextEvent("a")},
         {17, 65}, {}, {17, 65}, ""},
        {"altgr+q",
         {altGrDown, KeyEvent(true, SDL_SCANCODE_Q, SDLK_q, KMOD_MODE), TextEvent("@")},
         {81}, {}, {81}, "@"},
        {"altgr+e",
         {altGrDown, KeyEvent(true, SDL_SCANCODE_E, SDLK_e, KMOD_MODE), TextEvent("\xE2\x82\xAC"),
          KeyEvent(false, SDL_SCANCODE_E, SDLK_e, KMOD_MODE),
          KeyEvent(false, SDL_SCANCODE_RALT, SDLK_MODE, KMOD_NONE)},
         {69}, {}, {69}, "\xE2\x82\xAC"},
        {"alt+x",
         {altDown, KeyEvent(true, SDL_SCANCODE_X, SDLK_x, KMOD_LALT), TextEvent("x")},
         {18, 88}, {}, {18, 88}, ""},
        {"delete", {KeyEvent(true, SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE)}, {46}, {}, {46},
         "\x7f"},
        {"alt+delete",
         {altDown, KeyEvent(true, SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_LALT)},
         {18, 46}, {}, {18, 46}, ""},
        {"esc", {KeyEvent(true, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE)}, {27}, {}, {27}, ""},
        {"backspace", {KeyEvent(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE)}, {8}, {},
         {8}, "\b"},
        {"shift+tab",
         {shiftDown, KeyEvent(true, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT)},
         {16, 9}, {}, {16, 9}, "\t"},
        {"enter", {KeyEvent(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE)}, {13}, {}, {13},
         "\r"},
        {"keypad enter", {KeyEvent(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE)}, {13},
         {}, {13}, "\r"},
        {"ctrl+backspace",
         {ctrlDown, KeyEvent(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LCTRL)},
         {17, 8}, {}, {17, 8}, ""},
        {"held backspace repeats",
         {KeyEvent(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE),
          KeyEvent(true, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE)},
         {8}, {}, {8}, "\b\b"},
        {"text", {TextEvent("d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80")}, {}, {}, {},
         "d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80"},
        {"ctrl released",
         {ctrlDown, KeyEvent(false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_NONE), TextEvent("b")},
         {17}, {}, {17}, "b"},
        {"alt released",
         {altDown, KeyEvent(false, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE), TextEvent("b")},
         {18}, {}, {18}, "b"},
    };
    // Keys released in the same batch that pressed them show held for this frame and are
    // released in the next.
    for (const auto& c : cases) {
        // The manager is new for each row but the key arrays are global, so the exact sets also
        // show any code left over from the row before.
        InputManager input;
        for (const SDL_Event& event : c.events) {
            // Events that yield no code or text, such as AltGr or the text of Ctrl+A, must still
            // be reported as handled.
            EXPECT_TRUE(TranslateSdlInputEvent(event, input)) << c.name;
        }
        // The arrays describe the frame that Advance closes, so they are read only after it.
        input.Advance();
        EXPECT_EQ(SetCodes(g_keyDowns), c.downs) << c.name;
        EXPECT_EQ(SetCodes(g_keyUps), c.ups) << c.name;
        EXPECT_EQ(SetCodes(g_keys), c.held) << c.name;
        // The length comes from the count, not from a terminator.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(input.m_keysTyped),
                              static_cast<size_t>(input.m_numKeysTyped)),
                  c.typed)
            << c.name;
    }
}

TEST(SdlInputTranslation, MouseAndWindowEventsBecomeTheirMessages)
{
    // One manager serves the whole test, so each step starts from the state the last one left.
    InputManager input;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 34;
    EXPECT_TRUE(TranslateSdlInputEvent(motion, input));
    EXPECT_EQ(input.m_mouseX, 12);
    EXPECT_EQ(input.m_mouseY, 34);

    // Member pointers tie each SDL button to its own flag, so a swapped middle and right button
    // would fail here.
    const struct {
        Uint8 button;
        bool InputManager::*down;
    } buttons[] = {
        {SDL_BUTTON_LEFT, &InputManager::m_lmbDown},
        {SDL_BUTTON_MIDDLE, &InputManager::m_mmbDown},
        {SDL_BUTTON_RIGHT, &InputManager::m_rmbDown},
    };
    for (const auto& b : buttons) {
        EXPECT_TRUE(TranslateSdlInputEvent(ButtonEvent(true, b.button), input));
        EXPECT_TRUE(input.*b.down) << int(b.button);
        input.Advance();  // the press is seen before the release arrives
        EXPECT_TRUE(TranslateSdlInputEvent(ButtonEvent(false, b.button), input));
        EXPECT_FALSE(input.*b.down) << int(b.button);
    }
    // The return value tells whether the event was used; the extra side buttons are not.
    EXPECT_FALSE(TranslateSdlInputEvent(ButtonEvent(true, SDL_BUTTON_X1), input));

    // A flipped wheel reports the opposite sign, so its value is negated: -3 flipped counts as 3
    // notches. A movement of 0 is still handled but changes nothing.
    const struct {
        int y;
        bool flipped;
        int notches;
    } wheels[] = {{1, false, 1}, {-2, false, -2}, {1, true, -1}, {-3, true, 3}, {0, false, 0}};
    for (const auto& w : wheels) {
        // The wheel position adds up from row to row, so each row is measured from where it began.
        const int before = input.m_mouseZ;
        EXPECT_TRUE(TranslateSdlInputEvent(WheelEvent(w.y, w.flipped), input));
        EXPECT_EQ(input.m_mouseZ - before, w.notches) << w.y << (w.flipped ? " flipped" : "");
    }

    // Once the pointer leaves the window its position becomes -1, -1, which is no point inside it.
    EXPECT_TRUE(TranslateSdlInputEvent(WindowEvent(SDL_WINDOWEVENT_LEAVE), input));
    EXPECT_EQ(input.m_mouseX, -1);
    EXPECT_EQ(input.m_mouseY, -1);

    // Puts the pointer back at 12, 34; otherwise the -1 checked after the focus loss could be left
    // from the leave event.
    TranslateSdlInputEvent(motion, input);
    EXPECT_TRUE(TranslateSdlInputEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input));
    EXPECT_FALSE(input.m_windowHasFocus);
    EXPECT_EQ(input.m_mouseX, -1);
    EXPECT_TRUE(TranslateSdlInputEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), input));
    EXPECT_TRUE(input.m_windowHasFocus);

    // Closing the window only sets a flag on the manager, which is left for its owner to act on.
    EXPECT_TRUE(TranslateSdlInputEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE), input));
    EXPECT_TRUE(input.m_quitRequested);

    // Window events without a meaning for input, and other event types, are declined with false.
    EXPECT_FALSE(TranslateSdlInputEvent(WindowEvent(SDL_WINDOWEVENT_MOVED), input));
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    EXPECT_FALSE(TranslateSdlInputEvent(user, input));
}

// After a question box the system reports the focus back a moment after it really returned:
// the first key typed into the window, and the first click, arrive before it.
TEST(SdlInputTranslation, TheFirstKeyAndClickAfterTheFocusReturnsAreKept)
{
    InputManager input;
    // Losing the focus also puts the mouse at -1, -1, which the click below has to overcome.
    TranslateSdlInputEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), input);
    TranslateSdlInputEvent(KeyEvent(true, SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE), input);
    TranslateSdlInputEvent(KeyEvent(false, SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE), input);
    // The key went down and up while the window still counted as unfocused. Gaining the focus must
    // not wipe that pending press, and the single Advance that follows must report code 40, the
    // down arrow.
    TranslateSdlInputEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), input);
    input.Advance();
    EXPECT_EQ(SetCodes(g_keyDowns), std::set<int>{40});

    // The pointer has not moved since the focus change put the mouse nowhere: the click is
    // where the button went down.
    SDL_Event press = ButtonEvent(true, SDL_BUTTON_LEFT);
    // Any point other than 0, 0 and -1, -1 will do, so that the result can only have come from
    // this press.
    press.button.x = 450;
    press.button.y = 550;
    TranslateSdlInputEvent(press, input);
    input.Advance();
    // Unlike the down flag, read straight after its event in the test above, the pressed flag is
    // read after Advance. The position must survive that step, so the frame that sees the click
    // also sees where it was.
    EXPECT_TRUE(input.m_lmbPressed);
    EXPECT_EQ(input.m_mouseX, 450);
    EXPECT_EQ(input.m_mouseY, 550);
}
