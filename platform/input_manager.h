#pragma once

#include <deque>
#include <utility>

#include "lib/key_codes.h"

#include <functional>
#include <string_view>

// Which of the three mouse buttons a message is about.
enum class MouseButton { Left, Middle, Right };

// The four kinds of key message. The "system" ones are those the keyboard sends while Alt is
// held without Ctrl; they differ only in the Ctrl and Delete rules below.
enum class KeyMessage { KeyDown, KeyUp, SysKeyDown, SysKeyUp };

// The modifier keys held when a key went down (InputManager::m_keyDownModifiers).
namespace HeldModifier {
constexpr unsigned char Shift = 1;
constexpr unsigned char Ctrl = 2;
constexpr unsigned char Alt = 4;
}  // namespace HeldModifier

// Turns the window's input messages into per-frame input state. Messages collect between two
// calls of Advance, which publishes them as the input of the frame that just ended. Key codes
// are Windows virtual-key codes (0 to 255) whatever the system. Every message that counts as
// input sets the main loop's frames-since-input to 0.
class InputManager
{
public:
    // Everything zero, the window focused; clears g_keys, g_keyDowns and g_keyUps.
    InputManager();

    // Publishes the input collected since the previous call: key downs and ups, typed
    // characters, button clicks, double clicks and auto-repeat from the press timing, and the
    // mouse and wheel velocities. Called once per frame, before the messages are pumped.
    void Advance();

    // Message entry points; the window's event handling calls them as events arrive.

    // A key went down or up. altPhysicallyDown tells whether the Alt key is down at the moment
    // of handling: a Ctrl message then is the Ctrl that accompanies AltGr and is ignored (except
    // a Ctrl down sent as a system key). A code outside 0..255 is a fatal assertion and is
    // dropped. Delete going down also types character 127.
    void HandleKeyMessage(KeyMessage message, int code, bool altPhysicallyDown = false);
    // Hands this frame's typed characters from `index` on back to the next frame, ahead of what
    // has been typed since: a menu item chosen by its letter moves the focus, and what was
    // typed after the letter belongs to the widget that has the focus then.
    void KeepTypedForNextFrame(int index);

    // A typed character. Dropped when 128 are already collected this frame, while Ctrl or Alt
    // is held, and for Esc (27). A code outside 0..255 is a fatal assertion and is dropped.
    void HandleCharMessage(int character);

    // A character typed through the system's text input, as its UTF-8 bytes: kept whole or
    // dropped whole when its bytes no longer fit this frame, under the rules above.
    void HandleTypedCharacter(std::string_view bytes);

    // A button pressed or released inside the client area.
    void HandleMouseButton(MouseButton button, bool down);

    // A button pressed on the window's frame or caption: held for the next frame, released at
    // the Advance after it.
    void HandleNonClientPress(MouseButton button);

    // The mouse moved to (x, y) in client coordinates; calls the mouse-move callback.
    void HandleMouseMove(int x, int y);

    // The mouse is over the frame or has left the client area: position (-1, -1).
    void HandleNonClientMouseMove();

    // Wheel turned by wheelDelta, in the system's units of 120 per notch (positive away from the
    // user). Only whole notches count.
    void HandleWheel(int wheelDelta);

    // The window gained or lost the keyboard focus. Gaining it releases every held key, unless
    // the system tracks the keys itself: it then reports the releases made while the window was
    // away as key ups, and may report the focus only after the first keys typed into the window,
    // which would otherwise be lost.
    void HandleFocus(bool gained, bool systemTracksKeys = false);

    // The window's close button was pressed.
    void RequestQuit() { m_quitRequested = true; }

    // Called on every mouse move with the new position; empty for none.
    void SetMouseMoveCallback(std::function<void(int x, int y)> callback);

    // Removes one occurrence of c from this frame's typed characters; false when there is none
    // or c is not ASCII. The order of the remaining characters is not kept, but a character of
    // several bytes stays whole.
    bool EatTypedChar(unsigned char c);

    // Raw button state as last reported by a message.
    bool m_lmbDown = false;

    // Button states at the previous Advance.
    bool m_lmbPrev = false;
    bool m_mmbPrev = false;
    bool m_rmbPrev = false;

    // A press on the frame or caption is to be released at the next Advance.
    bool m_releaseNonClientPress = false;
    // A button let go before its press was published (left, middle, right); it is released
    // at the next Advance.
    bool m_releaseButtonLater[3] = {};

    // A press is seen where it happened: the moves that follow it wait until the frame that
    // publishes it has run (a busy machine may deliver the press and the drag's first moves
    // together), and a release that follows such moves waits one frame more, so that the drag
    // reaches its last position while the button is still held. The Advances the moves wait.
    int m_movesHeldFor = 0;
    bool m_hasHeldMove = false;
    int m_heldMoveX = 0;
    int m_heldMoveY = 0;
    bool m_releaseAfterHeldMove[3] = {};

    // GetHighResTime of the last left press.
    double m_lastClickTime = 0.0;
    // Left presses in a row, each within the double-click time of the one before.
    int m_clickRun = 0;

    // Whole 70 ms periods since the last left press already reported as auto-repeat ticks.
    int m_repeatCount = 0;

    // The left button went down this frame, double clicks included.
    bool m_lmbPressed = false;

    // Mouse position and wheel total at the previous Advance.
    int m_prevMouseX = 0;
    int m_prevMouseY = 0;
    int m_prevMouseZ = 0;

    // Key downs and ups collected since the last Advance, by key code.
    unsigned char m_newKeyDowns[256] = {};
    unsigned char m_newKeyUps[256] = {};
    // A key released while presses made during its hold are not yet seen (a chord typed
    // faster than the frames, Ctrl of Ctrl+S let go before the frame that publishes the S)
    // stays held until they are: "later" is released at the Advance after next, "now" at the
    // next one.
    unsigned char m_releaseLater[256] = {};
    unsigned char m_releaseNow[256] = {};
    bool m_pressedSinceAdvance = false;
    unsigned char m_newKeyDownModifiers[256] = {};
    // A key pressed again before the frame that publishes its first press (two Rights typed
    // faster than the frames): each later press waits for a frame of its own, with the
    // modifiers held when it was made, so that no press is lost. Presses behind a waiting one
    // wait too, in order; a key let go while its press waits is let go after that press's frame.
    struct WaitingPress {
        int code;
        unsigned char held;
        bool released;
    };
    std::deque<WaitingPress> m_waitingPresses;

    // Characters collected since the last Advance, as bytes (UTF-8 for text input).
    unsigned char m_newKeysTyped[128] = {};
    int m_newNumKeysTyped = 0;

    std::function<void(int x, int y)> m_mouseMoveCallback;

    bool m_windowHasFocus = true;

    // The close button was pressed; the main loop reads and clears it.
    bool m_quitRequested = false;

    // Left button held, as published for this frame.
    bool m_lmb = false;

    // Raw middle and right button states; widgets read them as the held state.
    bool m_mmbDown = false;
    bool m_rmbDown = false;

    // One-frame events.
    bool m_lmbDoubleClicked = false;
    // The third quick press in a row, or a later one; a double click as well.
    bool m_lmbTripleClicked = false;
    bool m_lmbRepeat = false;
    bool m_lmbClicked = false;
    bool m_mmbClicked = false;
    bool m_rmbClicked = false;
    bool m_lmbUnClicked = false;
    bool m_mmbUnClicked = false;
    bool m_rmbUnClicked = false;

    // Client coordinates; (-1, -1) while the mouse is over the frame or the focus is elsewhere.
    int m_mouseX = 0;
    int m_mouseY = 0;

    // Accumulated wheel notches, positive away from the user.
    int m_mouseZ = 0;

    // Change of m_mouseX, m_mouseY and m_mouseZ since the previous frame.
    int m_mouseVelX = 0;
    int m_mouseVelY = 0;
    int m_mouseVelZ = 0;

    // The characters typed during the last frame, in order: bytes, a character of several
    // bytes (UTF-8) never split.
    unsigned char m_keysTyped[128] = {};
    int m_numKeysTyped = 0;

    // For each key that went down during the last frame, the HeldModifier bits of the
    // modifier keys held at that moment. A key typed just before a modifier (Down, then Alt+F4)
    // keeps its own meaning even when one slow frame publishes both.
    unsigned char m_keyDownModifiers[256] = {};

    // How many keys have a key-up or key-down event this frame.
    int m_numKeyUps = 0;
    int m_numKeyDowns = 0;

private:
    void AppendTypedChar(unsigned char c);
    void MoveMouseTo(int x, int y);
    void ApplyHeldMove();
    void PressKey(int code);
    void PrepareWaitingPresses();
    void ReleaseKey(int code);
    // The raw state of the button, as last reported by a message.
    bool& ButtonDown(MouseButton button);
    // Held on the keyboard now, whatever this frame publishes.
    bool IsPhysicallyHeld(int code) const;
};

extern InputManager* g_inputManager;

// Indexed by Windows virtual-key code: held now (updated as messages arrive), went down during
// the last frame, went up during the last frame (both published by Advance). The key router
// clears the entry of a key whose binding it has run.
extern unsigned char g_keys[256];
extern unsigned char g_keyDowns[256];
extern unsigned char g_keyUps[256];
