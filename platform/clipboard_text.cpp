#include "platform/clipboard_text.h"

namespace {

// The text with every line break (CR LF, a lone CR or a lone LF) written as `lineBreak`.
std::string WithLineBreaks(std::string_view text, std::string_view lineBreak)
{
    std::string out;
    out.reserve(text.size());
    for (size_t position = 0; position < text.size(); ++position) {
        const char c = text[position];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        if (c == '\r' && position + 1 < text.size() && text[position + 1] == '\n') {
            ++position;
        }
        out += lineBreak;
    }
    return out;
}

}  // namespace

std::string EditorTextToClipboard(std::string_view text)
{
    return WithLineBreaks(text, "\n");
}

std::string ClipboardTextToEditor(std::string_view text)
{
    return WithLineBreaks(text, "\r\n");
}
