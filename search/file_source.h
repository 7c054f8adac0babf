#pragma once

#include <memory>
#include <string>
#include <vector>

class DirectoryWalker;

// The files a find or replace in files goes through, one name at a time. A source is made on
// the main thread and then used by the search thread alone.
class FileSource
{
public:
    virtual ~FileSource() = default;
    // The next file's name (without its folder), or null when there are no more. Valid until
    // the next call.
    virtual const char* NextFile() = 0;
    // The folder of the name NextFile returned last.
    virtual std::string CurrentDirectory() = 0;
    // Why the files cannot be listed, or null.
    virtual const char* GetError() = 0;
};

// Every file under a folder, its subfolders included.
class FolderFileSource : public FileSource
{
public:
    explicit FolderFileSource(const std::string& folder);
    ~FolderFileSource() override;

    const char* NextFile() override;
    std::string CurrentDirectory() override;
    // The starting folder's error text, null when it could be read.
    const char* GetError() override;

private:
    std::unique_ptr<DirectoryWalker> m_walker;  // null when the folder cannot be read
    std::string m_error;
};

// A list of files made beforehand: the documents open in the editor, searched on disk as
// last saved.
class FileListSource : public FileSource
{
public:
    // Each path a folder and a name; paths without a name are left out.
    explicit FileListSource(std::vector<std::string> paths);

    const char* NextFile() override;
    std::string CurrentDirectory() override;
    const char* GetError() override { return nullptr; }

private:
    std::vector<std::string> m_paths;
    size_t m_next = 0;
    std::string m_name;
    std::string m_directory;
};
