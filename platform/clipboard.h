#pragma once

#include <cstddef>
#include <memory>
#include <string>

class X11Selections;

// What the primary selection offers: asked only when another program (or a middle click)
// wants the text, so a large selection costs nothing until then.
class PrimarySource
{
public:
    virtual ~PrimarySource() = default;
    // The text in the editor's form; empty when there is nothing to offer now.
    virtual std::string PrimaryText() = 0;
};

// The desktop clipboard and primary selection as plain text in the editor's own form: UTF-8
// with CR LF line ends. Under X11 the editor serves and reads both over a connection of its own
// (see platform/linux/x11_selections.h), so programs that ask for STRING or TEXT get the text
// too; elsewhere SDL's clipboard serves. Used from the main thread only.
class Clipboard
{
public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // The clipboard's text, valid until the next GetText; null when the clipboard holds no text
    // or cannot be reached.
    const char* GetText();
    // Replaces the clipboard's content with the text. Callers count the terminating NUL in
    // length; nothing from a NUL on is placed. Does nothing when the clipboard cannot be reached.
    void SetText(const char* data, int length);

    // Makes the source the primary selection's until another program takes it or the source is
    // withdrawn. On Wayland the text is taken at once; without X11 or Wayland the primary
    // selection is this editor's alone.
    void OfferPrimary(PrimarySource* source);
    // Before a source goes away: the primary selection stops offering it.
    void WithdrawPrimary(PrimarySource* source);
    // The primary selection's text in the editor's form; empty when it holds none.
    std::string GetPrimaryText();

    // Answers the requests other programs have made; every pass of the main loop.
    void Pump();
    // Lets go of the desktop's clipboard and its connection, before the window and its display
    // go; the next use finds the backend afresh.
    void Close();

private:
    // The X11 selections once the window runs on X11; null before and elsewhere.
    X11Selections* Selections();

    std::unique_ptr<char[]> m_buffer;  // grows to the longest text read, never shrinks
    size_t m_capacity = 0;
    std::unique_ptr<X11Selections> m_selections;
    bool m_backendChosen = false;
    PrimarySource* m_primarySource = nullptr;
};

extern Clipboard g_clipboard;
