#include "platform/clipboard_text.h"

#include "platform/windows_1252.h"

namespace {

void AppendUtf8(std::string& out, char32_t character)
{
    if (character < 0x80) {
        out += static_cast<char>(character);
    } else if (character < 0x800) {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        // Every character of the editor's set lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
}

// Decodes one well-formed UTF-8 sequence at `position` and advances past it; on a malformed one
// returns false and leaves `position` alone. Overlong forms, surrogates and values past
// U+10FFFF are malformed.
bool DecodeUtf8(std::string_view text, size_t& position, char32_t& character)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    int length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        character = lead;
        ++position;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        character = lead & 0x07;
    } else {
        return false;
    }
    if (text.size() - position < static_cast<size_t>(length)) {
        return false;
    }
    for (int index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[position + index]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < minimum || character > 0x10FFFF || surrogate) {
        return false;
    }
    position += length;
    return true;
}

}  // namespace

std::string EditorTextToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t position = 0; position < text.size(); ++position) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte == '\r') {
            if (position + 1 < text.size() && text[position + 1] == '\n') {
                ++position;
            }
            out += '\n';
        } else {
            AppendUtf8(out, CharacterOfByte(byte));
        }
    }
    return out;
}

std::string Utf8ToEditorText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        if (text[position] == '\r' || text[position] == '\n') {
            const bool crLf = text[position] == '\r' && position + 1 < text.size() &&
                              text[position + 1] == '\n';
            position += crLf ? 2 : 1;
            out += "\r\n";
            continue;
        }
        char32_t character = 0;
        if (!DecodeUtf8(text, position, character)) {
            ++position;
            out += '?';
            continue;
        }
        const int byte = ByteOfCharacter(character);
        out += byte >= 0 ? static_cast<char>(byte) : '?';
    }
    return out;
}
