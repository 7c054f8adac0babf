#pragma once

#include "document/document.h"
#include "support/temporary_folder.h"

#include <string>
#include <vector>

// Writes files into a temporary folder and loads them into documents the way the editor does.
class DocumentFixture
{
public:
    std::string WriteBytes(const std::string& name, const std::string& bytes);
    std::string ReadBytes(const std::string& path);

    // Loads the file to its end; false when it could not be opened or read.
    static bool Load(Document& document, const std::string& path);
    // A document holding `bytes` as loaded from a file called `name`.
    bool LoadText(Document& document, const std::string& bytes, const std::string& name = "text");

    static std::vector<std::string> Lines(Document& document);
    static std::string AllText(Document& document);  // the lines joined with "\n"

    const std::string& Folder() const { return m_folder.Path(); }

private:
    TemporaryFolder m_folder;
};
