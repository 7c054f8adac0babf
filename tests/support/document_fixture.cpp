/*
 * Puts bytes on disk under the fixture's folder, drives a document's incremental loader over them
 * to the end, and reads the result back as separate lines or as one text. LoadText chains
 * WriteBytes and Load.
 */
#include "support/document_fixture.h"

#include <fstream>
#include <iterator>

std::string DocumentFixture::WriteBytes(const std::string& name, const std::string& bytes)
{
    const std::string path = m_folder.Path() + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string DocumentFixture::ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool DocumentFixture::Load(Document& document, const std::string& path)
{
    if (!document.StartLoad(path.c_str())) {
        return false;
    }
    int percent;
    // A negative value ends the loop as a failure, 100 as a success; anything between asks for
    // another step.
    while ((percent = document.ContinueLoad()) >= 0 && percent < 100) {
    }
    return percent == 100;
}

bool DocumentFixture::LoadText(Document& document, const std::string& bytes, const std::string& name)
{
    return Load(document, WriteBytes(name, bytes));
}

std::vector<std::string> DocumentFixture::Lines(Document& document)
{
    std::vector<std::string> lines;
    for (int y = 0; y < document.GetNumLines(); ++y) {
        lines.emplace_back(document.GetLine(y));
    }
    return lines;
}

std::string DocumentFixture::AllText(Document& document)
{
    std::string text;
    for (int y = 0; y < document.GetNumLines(); ++y) {
        // The separator goes before every line but the first, so "a" and "b" give "a\nb" with no
        // trailing newline.
        if (y > 0) {
            text += '\n';
        }
        text += document.GetLine(y);
    }
    return text;
}
