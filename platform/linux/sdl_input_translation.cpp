/*
 * Turns SDL events into calls on an InputManager. TranslateSdlInputEvent is the entry point: it
 * picks a path by event type and returns true when it has dealt with the event, false when the
 * event is left to the caller. Key events get a layout-aware code from VirtualKeyOfSdlKey, while
 * typed text arrives separately as SDL_TEXTINPUT and is passed on one character at a time. Nothing
 * is remembered here between events; the tables are constant, and lasting input state is the
 * InputManager's business.
 */
#include "platform/linux/sdl_input_translation.h"

#include "lib/key_codes.h"
#include "lib/utf8.h"
#include "platform/input_manager.h"

namespace {

constexpr int kWheelDeltaPerNotch = 120;

// One row of a table searched from the top by scancode, so a second row for the same scancode
// would never be reached.
struct ScancodeKey {
    SDL_Scancode scancode;
    int virtualKey;
};

// Keys whose code does not depend on the layout, by position.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_1, '1'}, {SDL_SCANCODE_2, '2'}, {SDL_SCANCODE_3, '3'}, {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'}, {SDL_SCANCODE_6, '6'}, {SDL_SCANCODE_7, '7'}, {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'}, {SDL_SCANCODE_0, '0'},
    // Punctuation, as on a US keyboard.
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_PERIOD, KeyCode::Period},
    {SDL_SCANCODE_SLASH, KeyCode::Slash},
    {SDL_SCANCODE_GRAVE, KeyCode::Grave},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Apostrophe},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyCode::NonUsBackslash},
    // Editing and navigation.
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_RETURN, KeyCode::Enter},
    {SDL_SCANCODE_RETURN2, KeyCode::Enter},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_ESCAPE, KeyCode::Esc},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_HOME, KeyCode::Home},
    {SDL_SCANCODE_LEFT, KeyCode::Left},
    {SDL_SCANCODE_UP, KeyCode::Up},
    {SDL_SCANCODE_RIGHT, KeyCode::Right},
    {SDL_SCANCODE_DOWN, KeyCode::Down},
    {SDL_SCANCODE_PRINTSCREEN, KeyCode::PrintScreen},
    {SDL_SCANCODE_INSERT, KeyCode::Insert},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDL_SCANCODE_APPLICATION, KeyCode::Applications},
    // Modifiers: both sides give the one code.
    {SDL_SCANCODE_LSHIFT, KeyCode::Shift},
    {SDL_SCANCODE_RSHIFT, KeyCode::Shift},
    {SDL_SCANCODE_LCTRL, KeyCode::Ctrl},
    {SDL_SCANCODE_RCTRL, KeyCode::Ctrl},
    {SDL_SCANCODE_LALT, KeyCode::Alt},
    {SDL_SCANCODE_RALT, KeyCode::Alt},
    {SDL_SCANCODE_LGUI, KeyCode::LeftWindows},
    {SDL_SCANCODE_RGUI, KeyCode::RightWindows},
    // Keypad keys that do not follow Num Lock.
    {SDL_SCANCODE_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDL_SCANCODE_KP_PLUS, KeyCode::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, KeyCode::KeypadMinus},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDL_SCANCODE_KP_ENTER, KeyCode::Enter},
};

// A keypad key with two meanings. The Num Lock bit carried by the event picks one: keypad 7 gives
// Keypad(7) with it on and Home with it off.
struct KeypadKey {
    SDL_Scancode scancode;
    int withNumLock;
    int withoutNumLock;
};

constexpr KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, KeyCode::Keypad(0), KeyCode::Insert},
    {SDL_SCANCODE_KP_1, KeyCode::Keypad(1), KeyCode::End},
    {SDL_SCANCODE_KP_2, KeyCode::Keypad(2), KeyCode::Down},
    {SDL_SCANCODE_KP_3, KeyCode::Keypad(3), KeyCode::PageDown},
    {SDL_SCANCODE_KP_4, KeyCode::Keypad(4), KeyCode::Left},
    {SDL_SCANCODE_KP_5, KeyCode::Keypad(5), KeyCode::Clear},
    {SDL_SCANCODE_KP_6, KeyCode::Keypad(6), KeyCode::Right},
    {SDL_SCANCODE_KP_7, KeyCode::Keypad(7), KeyCode::Home},
    {SDL_SCANCODE_KP_8, KeyCode::Keypad(8), KeyCode::Up},
    {SDL_SCANCODE_KP_9, KeyCode::Keypad(9), KeyCode::PageUp},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadDecimal, KeyCode::Delete},
};

// Both fields are tested because a layout can put the mode key on another position. With the right
// Alt key sending SDLK_MODE, the scancode alone would find the table's row for Alt.
bool IsAltGr(const SDL_Keysym& key)
{
    return key.sym == SDLK_MODE || key.scancode == SDL_SCANCODE_MODE;
}

// The character the system types for a key of its own, not through text input; 0 for none.
int CharacterOfKey(int virtualKey)
{
    // The key code doubles as the character value, so only keys for which the two agree belong
    // here. Space and printable keys must stay out: they arrive through SDL_TEXTINPUT and would be
    // typed twice. Keypad Enter is covered too, as the table gives it the code of Enter.
    switch (virtualKey) {
    case KeyCode::Backspace:
    case KeyCode::Tab:
    case KeyCode::Enter:
    case KeyCode::Esc:
        return virtualKey;
    default:
        return 0;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event, InputManager& input)
{
    const int virtualKey = VirtualKeyOfSdlKey(event.keysym);
    // A key without a code, AltGr among them, sends neither a press nor a release.
    if (virtualKey == 0) {
        return;
    }
    const bool down = event.type == SDL_KEYDOWN;
    // The system sends keys pressed with Alt but without Ctrl as system keys. Linux has no
    // Ctrl standing in for AltGr, so no Ctrl is ever to be ignored.
    const bool system = (event.keysym.mod & KMOD_ALT) && !(event.keysym.mod & KMOD_CTRL);
    KeyMessage message;
    // With Alt held, F4 goes out as SysKeyDown; with Ctrl and Alt held, it goes out as KeyDown.
    if (down) {
        message = system ? KeyMessage::SysKeyDown : KeyMessage::KeyDown;
    } else {
        message = system ? KeyMessage::SysKeyUp : KeyMessage::KeyUp;
    }
    input.HandleKeyMessage(message, virtualKey);

    // The character follows its key message and comes with presses only. SDL's auto-repeat sends
    // further SDL_KEYDOWN events, so a held Backspace gives a character each time.
    const int character = down ? CharacterOfKey(virtualKey) : 0;
    if (character != 0) {
        input.HandleCharMessage(character);
    }
}

bool TranslateMouseButton(const SDL_MouseButtonEvent& event, InputManager& input)
{
    MouseButton button;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        button = MouseButton::Left;
        break;
    case SDL_BUTTON_MIDDLE:
        button = MouseButton::Middle;
        break;
    case SDL_BUTTON_RIGHT:
        button = MouseButton::Right;
        break;
    default:
        // Other buttons leave before the move below, so they do not touch the input state.
        return false;
    }
    // The press happens where the event says, also when no motion led there since a change of
    // focus put the mouse nowhere.
    input.HandleMouseMove(event.x, event.y);
    input.HandleMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
    return true;
}

bool TranslateWindowEvent(const SDL_WindowEvent& event, InputManager& input)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // SDL reports the keys let go while the window was away as releases when the focus
        // returns, and reports the focus itself a moment late: a key typed in between is real.
        input.HandleFocus(true, true);
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        input.HandleFocus(false);
        return true;
    case SDL_WINDOWEVENT_LEAVE:
        input.HandleNonClientMouseMove();
        return true;
    case SDL_WINDOWEVENT_CLOSE:
        // SDL also sends SDL_QUIT when its last window is closed, so one close can call
        // RequestQuit twice.
        input.RequestQuit();
        return true;
    default:
        return false;
    }
}

}  // namespace

// Returns 0 for a key without a code. The order matters: AltGr is ruled out first, then letters go
// by the layout's symbol, and the remaining keys go by position.
int VirtualKeyOfSdlKey(const SDL_Keysym& key)
{
    if (IsAltGr(key)) {
        return 0;
    }
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
        // On a French layout the key at the US Q position has the symbol SDLK_a and so gives 'A'.
        return 'A' + (key.sym - SDLK_a);
    }
    // A letter key of a layout without Latin letters.
    if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z && key.sym >= 128) {
        // A Cyrillic layout gives the A position the symbol 0x444, which is above 128, so the
        // position decides and the result is 'A'.
        return 'A' + (key.scancode - SDL_SCANCODE_A);
    }
    // SDL's scancodes for F1 to F12 and F13 to F24 are two separate runs, so each needs its own
    // base.
    if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F12) {
        return KeyCode::F(1) + (key.scancode - SDL_SCANCODE_F1);
    }
    if (key.scancode >= SDL_SCANCODE_F13 && key.scancode <= SDL_SCANCODE_F24) {
        return KeyCode::F(13) + (key.scancode - SDL_SCANCODE_F13);
    }
    for (const KeypadKey& keypad : kKeypadKeys) {
        if (keypad.scancode == key.scancode) {
            return (key.mod & KMOD_NUM) ? keypad.withNumLock : keypad.withoutNumLock;
        }
    }
    // Digits are found here by position: the 1 key gives '1' even where the layout types '&' with
    // it.
    for (const ScancodeKey& entry : kScancodeKeys) {
        if (entry.scancode == key.scancode) {
            return entry.virtualKey;
        }
    }
    return 0;
}

// Copies the well-formed UTF-8 characters and drops the malformed bytes; the result is still
// UTF-8.
std::string Utf8ToTypedBytes(std::string_view text)
{
    std::string bytes;
    for (size_t position = 0; position < text.size();) {
        const Utf8Char c = DecodeUtf8(text.data() + position, text.size() - position);
        if (c.valid) {
            bytes.append(text, position, static_cast<size_t>(c.length));
        }
        // Invalid input is stepped over by its reported length as well, so the loop ends only if
        // DecodeUtf8 never reports 0 for it.
        position += static_cast<size_t>(c.length);
    }
    return bytes;
}

bool TranslateSdlInputEvent(const SDL_Event& event, InputManager& input)
{
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, input);
        return true;
    case SDL_TEXTINPUT: {
        const std::string typed = Utf8ToTypedBytes(event.text.text);
        for (size_t at = 0; at < typed.size();) {
            const auto length =
                static_cast<size_t>(DecodeUtf8(typed.data() + at, typed.size() - at).length);
            // The view points into the local string above, so it is valid only during this call.
            // For "aé" the calls get one byte, then two.
            input.HandleTypedCharacter(std::string_view(typed).substr(at, length));
            at += length;
        }
        return true;
    }
    case SDL_MOUSEMOTION:
        input.HandleMouseMove(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateMouseButton(event.button, input);
    case SDL_MOUSEWHEEL: {
        // A flipped wheel reports its sign reversed, and negating restores it: a flipped y of -1
        // becomes 1 notch and a delta of 120. A purely sideways scroll has y 0 and still calls
        // HandleWheel, with 0.
        const int notches =
            event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        input.HandleWheel(notches * kWheelDeltaPerNotch);
        return true;
    }
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(event.window, input);
    case SDL_QUIT:
        input.RequestQuit();
        return true;
    default:
        return false;
    }
}
