#include "lib/text_file_reader.h"


#include <cstring>

namespace {

constexpr char kDefaultSeparators[] = " \t\n\r:,";
constexpr int kMaxLineCapacity = 65536;

void CopyTruncated(char* destination, size_t destinationSize, const char* source)
{
    const size_t length = strnlen(source, destinationSize - 1);
    memcpy(destination, source, length);
    destination[length] = '\0';
}

}  // namespace

TextFileReader::TextFileReader(const char* filename)
    : m_line(std::make_unique<char[]>(static_cast<size_t>(m_lineCapacity) + 1)),
      m_file(fopen(filename, "r"))
{
    CopyTruncated(m_separators, sizeof(m_separators), kDefaultSeparators);
    CopyTruncated(m_filename, sizeof(m_filename), filename);
}

bool TextFileReader::IsOpen() const
{
    return m_file && m_line;
}

bool TextFileReader::ReadLine()
{
    m_tokenIndex = 0;
    m_lineCut = false;
    ++m_lineNum;
    if (!m_file || !fgets(m_line.get(), m_lineCapacity + 1, m_file.get())) {
        m_line[0] = '\0';
        return false;
    }

    // A full buffer without a line break means the line may go on. Failing to read more after
    // that only means the file ended without a final line break; the line is still delivered.
    size_t length = strlen(m_line.get());
    while (length == static_cast<size_t>(m_lineCapacity) && m_line[length - 1] != '\n') {
        if (m_lineCapacity >= kMaxLineCapacity) {
            // The buffer holds the line's last character when only its line break (or the end
            // of the file) follows. Anything longer is cut, and the rest of it must not come
            // back as the next line.
            const int next = fgetc(m_file.get());
            if (next != EOF && next != '\n') {
                m_lineCut = true;
                SkipRestOfPhysicalLine();
            }
            break;
        }
        GrowLine();
        const int room = m_lineCapacity - static_cast<int>(length) + 1;
        if (!fgets(m_line.get() + length, room, m_file.get())) {
            m_line[length] = '\0';
            break;
        }
        length += strlen(m_line.get() + length);
    }

    CleanLine();
    return true;
}

void TextFileReader::SetSeparators(const char* separators)
{
    CopyTruncated(m_separators, sizeof(m_separators), separators);
}

char* TextFileReader::GetNextToken()
{
    char* line = m_line.get();
    if (line[m_tokenIndex] == '\0') {
        return nullptr;
    }

    int i = m_tokenIndex;
    while (IsSeparator(line[i])) {
        ++i;
    }
    if (line[i] == '\0') {
        return nullptr;
    }
    m_tokenIndex = i;
    char* token = line + i;

    bool quoted = false;
    for (;; ++i) {
        const char c = line[i];
        if (c == '\0') {
            m_tokenIndex = i;
            break;
        }
        if (c == '"' && (i == 0 || line[i - 1] != '\\')) {
            if (!quoted) {
                quoted = true;
                continue;
            }
            // The closing quote ends the token and stays part of it.
            if (line[i + 1] == '\0') {
                m_tokenIndex = i + 1;
            } else {
                line[i + 1] = '\0';
                m_tokenIndex = i + 2;
            }
            break;
        }
        if (!quoted && IsSeparator(c)) {
            line[i] = '\0';
            m_tokenIndex = i + 1;
            break;
        }
    }
    return token;
}

bool TextFileReader::HasMoreTokens() const
{
    for (const char* c = m_line.get() + m_tokenIndex; *c; ++c) {
        if (!IsSeparator(*c)) {
            return true;
        }
    }
    return false;
}

char* TextFileReader::GetRestOfLine()
{
    char* rest = m_line.get() + m_tokenIndex;
    if (*rest == '\0') {
        return nullptr;
    }
    while (IsSeparator(*rest)) {
        ++rest;
    }
    return rest;
}

bool TextFileReader::IsSeparator(char c) const
{
    return c != '\0' && strchr(m_separators, c) != nullptr;
}

// Doubles the line buffer, keeping its contents.
void TextFileReader::GrowLine()
{
    const int newCapacity = m_lineCapacity * 2;
    auto grown = std::make_unique<char[]>(static_cast<size_t>(newCapacity) + 1);
    memcpy(grown.get(), m_line.get(), static_cast<size_t>(m_lineCapacity) + 1);
    m_line = std::move(grown);
    m_lineCapacity = newCapacity;
}

void TextFileReader::SkipRestOfPhysicalLine()
{
    int c;
    do {
        c = fgetc(m_file.get());
    } while (c != EOF && c != '\n');
}

// Cuts the line at its line feed or at the start of a comment; "\#" becomes " #".
void TextFileReader::CleanLine()
{
    char* line = m_line.get();
    for (int i = 0; line[i]; ++i) {
        if (line[i] == '\n') {
            line[i] = '\0';
            break;
        }
        if (line[i] == '#') {
            if (i > 0 && line[i - 1] == '\\') {
                line[i - 1] = ' ';
            } else {
                line[i] = '\0';
                break;
            }
        }
    }
}
