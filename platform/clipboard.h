#pragma once

#include <cstddef>
#include <memory>

// The desktop clipboard as plain text in the editor's own form: UTF-8 with CR LF line ends.
// Used from the main thread only.
class Clipboard
{
public:
    // The clipboard's text, valid until the next GetText; null when the clipboard holds no text
    // or cannot be reached.
    const char* GetText();
    // Replaces the clipboard's content with the text. Callers count the terminating NUL in
    // length; nothing from a NUL on is placed. Does nothing when the clipboard cannot be reached.
    void SetText(const char* data, int length);

private:
    std::unique_ptr<char[]> m_buffer;  // grows to the longest text read, never shrinks
    size_t m_capacity = 0;
};

extern Clipboard g_clipboard;
