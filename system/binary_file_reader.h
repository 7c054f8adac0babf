#pragma once

#include <cstdio>
#include <memory>
#include <string>

// Buffered reading of a file in binary mode. Multi-byte values are little-endian; a read that
// meets the end of the file sets m_eof, and the bytes it could not read count as 0.
class BinaryFileReader
{
public:
    // Opens the file for reading; IsOpen tells whether that worked.
    explicit BinaryFileReader(const char* filename);
    virtual ~BinaryFileReader();
    BinaryFileReader(const BinaryFileReader&) = delete;
    BinaryFileReader& operator=(const BinaryFileReader&) = delete;

    virtual bool IsOpen() const;
    // The part of the file name after the last ".", or an empty text.
    virtual std::string GetFileType() const;

    // The next byte as 0 to 255, or -1 at the end of the file.
    virtual int ReadS8();
    virtual unsigned ReadU16();
    virtual unsigned ReadU32();
    virtual int ReadU8();
    // Reads up to `count` bytes into `buffer`; the number read.
    virtual size_t Read(size_t count, void* buffer);
    // `origin` is SEEK_SET, SEEK_CUR or SEEK_END; false when the file cannot seek there.
    virtual bool Seek(long offset, int origin);
    virtual long Tell() const;

    bool m_eof = false;

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string m_filename;
    std::unique_ptr<std::FILE, CloseFile> m_file;
};
