/*
 * Wraps a C stdio stream that closes with the object; short reads are recorded in m_eof, and a
 * file that did not open reads as one already at its end.
 */
#include "system/binary_file_reader.h"

BinaryFileReader::BinaryFileReader(const char* filename)
    : m_filename(filename != nullptr ? filename : ""),
      m_file(filename != nullptr ? std::fopen(filename, "rb") : nullptr)
{
}

BinaryFileReader::~BinaryFileReader() = default;

bool BinaryFileReader::IsOpen() const
{
    return m_file != nullptr;
}

std::string BinaryFileReader::GetFileType() const
{
    const size_t dot = m_filename.rfind('.');
    return dot == std::string::npos ? std::string() : m_filename.substr(dot + 1);
}

int BinaryFileReader::ReadS8()
{
    // Being a virtual call, this also follows a subclass's ReadU8.
    return ReadU8();
}

unsigned BinaryFileReader::ReadU16()
{
    // Zeroed first because Read may fill only part of it: a file ending after the byte 0x34 gives
    // 0x0034.
    unsigned char bytes[2] = {};
    Read(sizeof bytes, bytes);
    return static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8);
}

unsigned BinaryFileReader::ReadU32()
{
    unsigned char bytes[4] = {};
    Read(sizeof bytes, bytes);
    // Bytes 78 56 34 12 give 0x12345678. The casts keep a top byte of 0x80 or more from being
    // shifted into an int's sign bit.
    return static_cast<unsigned>(bytes[0]) | (static_cast<unsigned>(bytes[1]) << 8) |
           (static_cast<unsigned>(bytes[2]) << 16) | (static_cast<unsigned>(bytes[3]) << 24);
}

int BinaryFileReader::ReadU8()
{
    if (!m_file) {
        m_eof = true;
        return -1;
    }
    const int byte = std::fgetc(m_file.get());
    if (byte == EOF) {
        m_eof = true;
        return -1;
    }
    return byte;
}

size_t BinaryFileReader::Read(size_t count, void* buffer)
{
    const size_t read = m_file ? std::fread(buffer, 1, count, m_file.get()) : 0;
    // A read error also comes back short, so it sets m_eof too.
    if (read < count) {
        m_eof = true;
    }
    return read;
}

bool BinaryFileReader::Seek(long offset, int origin)
{
    if (!m_file || std::fseek(m_file.get(), offset, origin) != 0) {
        return false;
    }
    m_eof = false;
    return true;
}

long BinaryFileReader::Tell() const
{
    return m_file ? std::ftell(m_file.get()) : -1;
}
