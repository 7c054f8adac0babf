/*
 * Moves text between the editor and the system's clipboard and primary selection by one of two
 * routes: an X11Selections object when SDL's video driver is x11, SDL's own calls otherwise.
 * Selections() makes the choice, and the methods that read or offer text ask it first, taking null
 * to mean the SDL route. Text from other programs goes through ClipboardTextToEditor, and text for
 * them through EditorTextToClipboard. The primary selection is held as a pointer to its source,
 * whose text is fetched when it is wanted.
 */
#include "platform/clipboard.h"

#include "platform/clipboard_text.h"
#include "platform/linux/x11_selections.h"

#include <SDL.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

Clipboard g_clipboard;

namespace {

// SDL's text, freed, in the editor's form.
std::string TakeSdlText(char* utf8)
{
    if (utf8 == nullptr) {
        return {};
    }
    std::string text = ClipboardTextToEditor(utf8);
    SDL_free(utf8);
    return text;
}

// Of SDL's other drivers only Wayland's shares a primary selection with other programs; the
// rest would merely keep a copy (which SDL 2.26 never frees).
bool SdlHasPrimarySelection()
{
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && std::strcmp(driver, "wayland") == 0;
}

}  // namespace

Clipboard::Clipboard() = default;

Clipboard::~Clipboard() = default;

// The choice waits for the video subsystem, which the window starts: SDL's clipboard needs it,
// and it tells whether the window runs on X11.
X11Selections* Clipboard::Selections()
{
    // Before video is up nothing is recorded, so a later call tries again. Once made, the choice
    // stands until Close, even if Open gave null; the SDL route then serves.
    if (!m_backendChosen && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        m_backendChosen = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0) {
            m_selections = X11Selections::Open();
        }
    }
    return m_selections.get();
}

// The pointer returned is into m_buffer, so the next call may overwrite or free the text. nullptr
// means there was no text to fetch.
const char* Clipboard::GetText()
{
    std::string text;
    if (X11Selections* selections = Selections()) {
        const std::optional<std::string> utf8 = selections->Read(SelectionName::Clipboard);
        if (!utf8) {
            return nullptr;
        }
        text = ClipboardTextToEditor(*utf8);
    } else {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) {
            return nullptr;
        }
        char* utf8 = SDL_GetClipboardText();
        if (utf8 == nullptr) {
            return nullptr;
        }
        text = TakeSdlText(utf8);
    }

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
    // length is only an upper limit: the text ends at the first NUL before it, and zero or a
    // negative length gives empty text without reading data.
    const size_t size = length > 0 ? strnlen(data, static_cast<size_t>(length)) : 0;
    std::string utf8 = EditorTextToClipboard(std::string_view(data, size));
    if (X11Selections* selections = Selections()) {
        // The closure owns the converted text, so the caller's data need not outlive this call.
        selections->Own(SelectionName::Clipboard, [utf8 = std::move(utf8)] { return utf8; });
    } else if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetClipboardText(utf8.c_str());
    }
}

// The source is kept by pointer and must stay alive until it is withdrawn or replaced. On X11 its
// text is read whenever the closure runs; on Wayland it is read once, here, so later changes need
// a new offer.
void Clipboard::OfferPrimary(PrimarySource* source)
{
    m_primarySource = source;
    if (X11Selections* selections = Selections()) {
        selections->Own(SelectionName::Primary, [this] {
            return m_primarySource ? EditorTextToClipboard(m_primarySource->PrimaryText())
                                   : std::string();
        });
    } else if (SdlHasPrimarySelection() && source) {
        SDL_SetPrimarySelectionText(EditorTextToClipboard(source->PrimaryText()).c_str());
    }
}

void Clipboard::WithdrawPrimary(PrimarySource* source)
{
    // A source that has since been replaced must not withdraw its successor: if A offers and then
    // B, A's withdrawal changes nothing.
    if (source == nullptr || m_primarySource != source) {
        return;
    }
    m_primarySource = nullptr;
    // Uses the member, not Selections(), so that a withdrawal never opens a backend just to give
    // up a selection.
    if (m_selections) {
        m_selections->Disown(SelectionName::Primary);
    }
}

std::string Clipboard::GetPrimaryText()
{
    if (X11Selections* selections = Selections()) {
        const std::optional<std::string> utf8 = selections->Read(SelectionName::Primary);
        return utf8 ? ClipboardTextToEditor(*utf8) : std::string();
    }
    if (!SdlHasPrimarySelection()) {
        // Only this editor's own selection, straight from its source.
        return m_primarySource ? m_primarySource->PrimaryText() : std::string();
    }
    if (!SDL_HasPrimarySelectionText()) {
        return {};
    }
    return TakeSdlText(SDL_GetPrimarySelectionText());
}

void Clipboard::Close()
{
    // Clearing the flag as well lets the next use choose again, for instance after the window has
    // been made anew.
    m_selections.reset();
    m_backendChosen = false;
}

void Clipboard::Pump()
{
    if (X11Selections* selections = Selections()) {
        selections->Pump();
    }
}
