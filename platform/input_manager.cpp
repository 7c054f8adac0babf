#include "platform/input_manager.h"

#include "lib/debug_utils.h"
#include "lib/hi_res_time.h"
#include "lib/key_codes.h"
#include "lib/main_loop_link.h"

#include <cstring>
#include <utility>

InputManager* g_inputManager = nullptr;
unsigned char g_keys[256];
unsigned char g_keyDowns[256];
unsigned char g_keyUps[256];

namespace {

constexpr int kNumKeyCodes = 256;
constexpr int kMaxTypedChars = 128;
constexpr unsigned char kDeleteChar = 127;
constexpr int kWheelDeltaPerNotch = 120;
constexpr double kDoubleClickSeconds = 0.25;
constexpr double kRepeatPeriodsPerSecond = 14.285714;  // one per 70 ms
constexpr int kRepeatDelayPeriods = 3;                 // the first tick at 280 ms

// False, after the fatal-assertion report, for a code that is not a key code.
bool CheckCode(int code, const char* messageName)
{
    const bool valid = code >= 0 && code < kNumKeyCodes;
    ReleaseAssert(valid, "Keypress value out of range (%s: wParam = %d)", messageName, code);
    return valid;
}

int CountSet(const unsigned char* flags)
{
    int count = 0;
    for (int i = 0; i < kNumKeyCodes; ++i) {
        if (flags[i]) {
            ++count;
        }
    }
    return count;
}

}  // namespace

InputManager::InputManager()
{
    memset(g_keys, 0, sizeof(g_keys));
    memset(g_keyDowns, 0, sizeof(g_keyDowns));
    memset(g_keyUps, 0, sizeof(g_keyUps));
}

void InputManager::Advance()
{
    if (m_movesHeldFor > 0 && --m_movesHeldFor == 0) {
        ApplyHeldMove();
    }
    for (int code = 0; code < 256; ++code) {
        if (m_releaseNow[code]) {
            g_keys[code] = 0;
            m_newKeyUps[code] = 1;
        }
        m_releaseNow[code] = m_releaseLater[code];
        m_releaseLater[code] = 0;
    }
    m_pressedSinceAdvance = false;
    memcpy(g_keyDowns, m_newKeyDowns, sizeof(g_keyDowns));
    memcpy(m_keyDownModifiers, m_newKeyDownModifiers, sizeof(m_keyDownModifiers));
    memset(m_newKeyDownModifiers, 0, sizeof(m_newKeyDownModifiers));
    memcpy(g_keyUps, m_newKeyUps, sizeof(g_keyUps));
    memset(m_newKeyDowns, 0, sizeof(m_newKeyDowns));
    memset(m_newKeyUps, 0, sizeof(m_newKeyUps));
    PrepareWaitingPresses();

    m_numKeysTyped = m_newNumKeysTyped;
    memcpy(m_keysTyped, m_newKeysTyped, static_cast<size_t>(m_numKeysTyped));
    m_newNumKeysTyped = 0;

    m_numKeyUps = CountSet(g_keyUps);
    m_numKeyDowns = CountSet(g_keyDowns);

    m_lmb = m_lmbDown;
    m_lmbClicked = m_lmbDown && !m_lmbPrev;
    m_mmbClicked = m_mmbDown && !m_mmbPrev;
    m_rmbClicked = m_rmbDown && !m_rmbPrev;
    m_lmbPressed = m_lmbClicked;
    m_lmbUnClicked = !m_lmbDown && m_lmbPrev;
    m_mmbUnClicked = !m_mmbDown && m_mmbPrev;
    m_rmbUnClicked = !m_rmbDown && m_rmbPrev;
    m_lmbPrev = m_lmbDown;
    m_mmbPrev = m_mmbDown;
    m_rmbPrev = m_rmbDown;

    m_lmbDoubleClicked = false;
    m_lmbTripleClicked = false;
    if (m_lmbPressed) {
        const double t = GetHighResTime();
        m_clickRun = t - m_lastClickTime < kDoubleClickSeconds ? m_clickRun + 1 : 1;
        if (m_clickRun >= 2) {
            m_lmbDoubleClicked = true;
            m_lmbClicked = false;
        }
        m_lmbTripleClicked = m_clickRun >= 3;
        m_repeatCount = 0;
        m_lastClickTime = t;
    }

    m_lmbRepeat = false;
    if (m_lmb) {
        const int periods =
            static_cast<int>((GetHighResTime() - m_lastClickTime) * kRepeatPeriodsPerSecond);
        if (periods > kRepeatDelayPeriods && periods > m_repeatCount) {
            m_repeatCount = periods;
            m_lmbRepeat = true;
        }
    }

    for (const MouseButton button : {MouseButton::Left, MouseButton::Middle, MouseButton::Right}) {
        bool& releaseLater = m_releaseButtonLater[static_cast<int>(button)];
        if (releaseLater) {
            releaseLater = false;
            ButtonDown(button) = false;
        }
    }

    if (m_releaseNonClientPress) {
        m_releaseNonClientPress = false;
        m_lmbDown = false;
        m_mmbDown = false;
        m_rmbDown = false;
    }

    m_mouseVelX = m_mouseX - m_prevMouseX;
    m_mouseVelY = m_mouseY - m_prevMouseY;
    m_mouseVelZ = m_mouseZ - m_prevMouseZ;
    m_prevMouseX = m_mouseX;
    m_prevMouseY = m_mouseY;
    m_prevMouseZ = m_mouseZ;
}

void InputManager::KeepTypedForNextFrame(int index)
{
    if (index < 0 || index >= m_numKeysTyped) {
        return;
    }
    const int kept = m_numKeysTyped - index;
    const int later = std::min(m_newNumKeysTyped, kMaxTypedChars - kept);
    memmove(m_newKeysTyped + kept, m_newKeysTyped, static_cast<size_t>(later));
    memcpy(m_newKeysTyped, m_keysTyped + index, static_cast<size_t>(kept));
    m_newNumKeysTyped = kept + later;
    m_numKeysTyped = index;
    RequestFrames();
}

void InputManager::AppendTypedChar(unsigned char c)
{
    if (m_newNumKeysTyped < kMaxTypedChars) {
        m_newKeysTyped[m_newNumKeysTyped++] = c;
    }
}

void InputManager::HandleKeyMessage(KeyMessage message, int code, bool altPhysicallyDown)
{
    switch (message) {
    case KeyMessage::KeyDown:
        if (!CheckCode(code, "WM_KEYDOWN")) {
            return;
        }
        if (code == KeyCode::Ctrl && altPhysicallyDown) {
            return;
        }
        if (code == KeyCode::Delete) {
            AppendTypedChar(kDeleteChar);
        }
        PressKey(code);
        break;
    case KeyMessage::KeyUp:
        if (!CheckCode(code, "WM_KEYUP")) {
            return;
        }
        ReleaseKey(code);
        break;
    case KeyMessage::SysKeyDown:
        if (!CheckCode(code, "WM_SYSKEYDOWN")) {
            return;
        }
        PressKey(code);
        break;
    case KeyMessage::SysKeyUp:
        if (!CheckCode(code, "WM_SYSKEYUP")) {
            return;
        }
        if (code == KeyCode::Ctrl && altPhysicallyDown) {
            return;
        }
        ReleaseKey(code);
        break;
    }
    RequestFrames();
}

void InputManager::PressKey(int code)
{
    unsigned char held = 0;
    held |= IsPhysicallyHeld(KeyCode::Shift) ? HeldModifier::Shift : 0;
    held |= IsPhysicallyHeld(KeyCode::Ctrl) ? HeldModifier::Ctrl : 0;
    held |= IsPhysicallyHeld(KeyCode::Alt) ? HeldModifier::Alt : 0;
    if (m_newKeyDowns[code] || !m_waitingPresses.empty()) {
        // Published in order, one press of a key per frame.
        m_waitingPresses.push_back({code, held, false});
    } else {
        m_newKeyDownModifiers[code] = held;
        m_newKeyDowns[code] = 1;
    }
    m_pressedSinceAdvance = true;
    g_keys[code] = 1;
    // Pressed again: a release still waiting belongs to the earlier press.
    m_releaseLater[code] = 0;
    m_releaseNow[code] = 0;
}

// The presses that waited go to the next frame, as many as do not repeat a key; their keys
// stay held until that frame has seen them.
void InputManager::PrepareWaitingPresses()
{
    while (!m_waitingPresses.empty() && !m_newKeyDowns[m_waitingPresses.front().code]) {
        const WaitingPress press = m_waitingPresses.front();
        m_waitingPresses.pop_front();
        const int code = press.code;
        m_newKeyDowns[code] = 1;
        m_newKeyDownModifiers[code] = press.held;
        g_keys[code] = 1;
        m_releaseLater[code] |= m_releaseNow[code] | (press.released ? 1 : 0);
        m_releaseNow[code] = 0;
        m_pressedSinceAdvance = true;
    }
    if (m_pressedSinceAdvance) {
        RequestFrames();
    }
}

bool InputManager::IsPhysicallyHeld(int code) const
{
    return g_keys[code] && !m_releaseLater[code] && !m_releaseNow[code];
}

void InputManager::ReleaseKey(int code)
{
    // The release belongs to the key's last press; while that press waits, so does the release.
    for (auto press = m_waitingPresses.rbegin(); press != m_waitingPresses.rend(); ++press) {
        if (press->code == code) {
            press->released = true;
            return;
        }
    }
    // Held until the frames that publish the presses made while it was held have run: the
    // next Advance publishes the presses collected since the last one, and this frame's
    // readers (which run after the messages are collected) see the presses it published.
    if (m_pressedSinceAdvance && g_keys[code]) {
        m_releaseLater[code] = 1;
        return;
    }
    if (m_numKeyDowns > 0 && g_keys[code]) {
        m_releaseNow[code] = 1;
        return;
    }
    g_keys[code] = 0;
    m_newKeyUps[code] = 1;
}

void InputManager::HandleCharMessage(int character)
{
    if (m_newNumKeysTyped >= kMaxTypedChars || IsPhysicallyHeld(KeyCode::Ctrl) ||
        IsPhysicallyHeld(KeyCode::Alt) || character == KeyCode::Esc) {
        return;
    }
    if (!CheckCode(character, "WM_CHAR")) {
        return;
    }
    AppendTypedChar(static_cast<unsigned char>(character & 0xff));
    RequestFrames();
}

void InputManager::HandleTypedCharacter(std::string_view bytes)
{
    if (bytes.size() == 1) {
        HandleCharMessage(static_cast<unsigned char>(bytes[0]));
        return;
    }
    if (bytes.empty() || m_newNumKeysTyped + static_cast<int>(bytes.size()) > kMaxTypedChars ||
        IsPhysicallyHeld(KeyCode::Ctrl) || IsPhysicallyHeld(KeyCode::Alt)) {
        return;
    }
    for (const char byte : bytes) {
        AppendTypedChar(static_cast<unsigned char>(byte));
    }
    RequestFrames();
}

void InputManager::HandleMouseButton(MouseButton button, bool down)
{
    const bool* const published[] = {&m_lmbPrev, &m_mmbPrev, &m_rmbPrev};
    const int index = static_cast<int>(button);
    if (m_hasHeldMove) {
        if (!down) {
            m_releaseAfterHeldMove[index] = true;
            RequestFrames();
            return;
        }
        // A new press happens where the mouse went meanwhile.
        ApplyHeldMove();
    }
    if (down) {
        m_movesHeldFor = 2;
    }
    bool& state = ButtonDown(button);
    // A click quicker than a frame (a touchpad tap) would otherwise never be seen: the press
    // is published by the next Advance and the release by the one after.
    m_releaseButtonLater[index] = !down && state && !*published[index];
    if (!m_releaseButtonLater[index]) {
        state = down;
    }
    RequestFrames();
}

bool& InputManager::ButtonDown(MouseButton button)
{
    switch (button) {
    case MouseButton::Middle:
        return m_mmbDown;
    case MouseButton::Right:
        return m_rmbDown;
    case MouseButton::Left:
        break;
    }
    return m_lmbDown;
}

void InputManager::HandleNonClientPress(MouseButton button)
{
    HandleMouseButton(button, true);
    m_releaseNonClientPress = true;
}

void InputManager::HandleMouseMove(int x, int y)
{
    if (m_movesHeldFor > 0) {
        // Staying where it is (a release reporting its place) is no move to wait for.
        if (m_hasHeldMove || x != m_mouseX || y != m_mouseY) {
            m_hasHeldMove = true;
            m_heldMoveX = x;
            m_heldMoveY = y;
        }
        return;
    }
    MoveMouseTo(x, y);
}

void InputManager::MoveMouseTo(int x, int y)
{
    m_mouseX = x;
    m_mouseY = y;
    if (m_mouseMoveCallback) {
        m_mouseMoveCallback(x, y);
    }
}

void InputManager::ApplyHeldMove()
{
    m_movesHeldFor = 0;
    if (m_hasHeldMove) {
        m_hasHeldMove = false;
        MoveMouseTo(m_heldMoveX, m_heldMoveY);
    }
    // The releases behind the moves go up at the end of this Advance, after it has published
    // the button still held at the moves' end.
    for (int i = 0; i < 3; ++i) {
        if (m_releaseAfterHeldMove[i]) {
            m_releaseAfterHeldMove[i] = false;
            m_releaseButtonLater[i] = true;
        }
    }
}

void InputManager::HandleNonClientMouseMove()
{
    m_hasHeldMove = false;
    m_mouseX = -1;
    m_mouseY = -1;
}

void InputManager::HandleWheel(int wheelDelta)
{
    m_mouseZ += wheelDelta / kWheelDeltaPerNotch;
    RequestFrames();
}

void InputManager::HandleFocus(bool gained, bool systemTracksKeys)
{
    if (gained) {
        m_windowHasFocus = true;
        if (!systemTracksKeys) {
            memset(m_newKeyDowns, 0, sizeof(m_newKeyDowns));
            memset(m_newKeyUps, 0, sizeof(m_newKeyUps));
            memset(m_releaseLater, 0, sizeof(m_releaseLater));
            memset(m_releaseNow, 0, sizeof(m_releaseNow));
            m_pressedSinceAdvance = false;
            memset(g_keys, 0, sizeof(g_keys));
        }
        RequestFrames();
    } else {
        m_windowHasFocus = false;
        m_hasHeldMove = false;
        m_mouseX = -1;
        m_mouseY = -1;
    }
}

void InputManager::SetMouseMoveCallback(std::function<void(int x, int y)> callback)
{
    m_mouseMoveCallback = std::move(callback);
}

bool InputManager::EatTypedChar(unsigned char c)
{
    // Bytes from 0x80 up belong to UTF-8 characters, which no key code stands for.
    if (c >= 0x80) {
        return false;
    }
    for (int i = 0; i < m_numKeysTyped; ++i) {
        if (m_keysTyped[i] != c) {
            continue;
        }
        const int last = m_numKeysTyped - 1;
        if (m_keysTyped[last] < 0x80) {
            m_keysTyped[i] = m_keysTyped[last];
        } else {
            // The last byte ends a character of several: the rest move up, keeping it whole.
            std::memmove(m_keysTyped + i, m_keysTyped + i + 1, static_cast<size_t>(last - i));
        }
        --m_numKeysTyped;
        return true;
    }
    return false;
}
