/*
 * Carries clipboard text through SDL alone, converting it to the editor's form in GetText and back
 * in SetText. GetText copies its result into a buffer the Clipboard owns, so the returned pointer
 * holds only until the next call.
 */
#include "platform/clipboard.h"

#include "platform/clipboard_text.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <string_view>

Clipboard g_clipboard;

// SDL reaches the clipboard through the video subsystem, which the window owns; without it
// there is no clipboard to use.
const char* Clipboard::GetText()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) {
        return nullptr;
    }
    char* utf8 = SDL_GetClipboardText();
    if (utf8 == nullptr) {
        return nullptr;
    }
    const std::string text = ClipboardTextToEditor(utf8);
    SDL_free(utf8);

    // One byte more for the ending NUL: "abc" needs 4. The buffer grows but never shrinks.
    const size_t needed = text.size() + 1;
    if (needed > m_capacity) {
        m_buffer = std::make_unique<char[]>(needed);
        m_capacity = needed;
    }
    memcpy(m_buffer.get(), text.c_str(), needed);
    return m_buffer.get();
}

void Clipboard::SetText(const char* data, int length)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return;
    }
    const size_t size = length > 0 ? strnlen(data, static_cast<size_t>(length)) : 0;
    const std::string utf8 = EditorTextToClipboard(std::string_view(data, size));
    SDL_SetClipboardText(utf8.c_str());
}
