#pragma once

#include "search/file_name_filter.h"
#include "search/file_searcher.h"
#include "search/file_source.h"
#include "search/search_pattern.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// What a find or replace in files goes through and looks for.
struct FilesSearchRequest {
    std::unique_ptr<FileSource> source;
    std::string filterText;  // the File filter box; empty lets every file through
    std::string findText;
    bool regularExpression = false;
    bool matchCase = false;
    bool wholeWord = false;
    bool replacing = false;
    std::string replacement;
    // The find text and the replacement as a file that is not UTF-8 holds them (single-byte
    // characters); empty when they are the same as typed.
    std::string singleByteFindText;
    std::string singleByteReplacement;
};

// What the search found in one file, handed over in walk order.
struct FileFindings {
    struct Line {
        int number;  // from 1
        size_t start;  // of its text in `texts`
        size_t length;
    };
    std::string path;
    std::vector<Line> lines;  // the matching lines, when finding
    std::string texts;        // their texts one after the other, in one allocation
    int hits = 0;             // matching lines found, or replacements made
    bool binary = false;      // a binary file that matches: its lines are not listed
    // Why the file could not be searched or rewritten, or why the search in it stopped.
    std::string error;

    std::string_view Text(const Line& line) const
    {
        return std::string_view(texts).substr(line.start, line.length);
    }
};

// A find or replace in files on a thread of its own, so that the window goes on drawing and
// answering while it runs. It walks the source, filters the names and searches or rewrites each
// file; the findings wait, in walk order, until the main thread takes them. It keeps no more
// than a few screens' worth waiting ahead of the main thread.
class FilesSearchJob
{
public:
    FilesSearchJob() = default;
    ~FilesSearchJob();
    FilesSearchJob(const FilesSearchJob&) = delete;
    FilesSearchJob& operator=(const FilesSearchJob&) = delete;

    // Starts the thread; false with *error set, and nothing run, when the find text does not
    // compile. Filter globs that do not compile are left out, their messages in *filterErrors.
    bool Start(FilesSearchRequest request, std::string* error,
               std::vector<std::string>* filterErrors);
    // Moves the findings that are ready to the end of *out, in walk order.
    void Take(std::deque<FileFindings>* out);
    // Waits at most `seconds` for findings to take or the walk's end.
    void WaitForFindings(double seconds);
    // The walk is over and everything it found has been taken.
    bool IsFinished();
    // Asks the thread to stop and waits for it: a search stops within the file it is on and
    // hands over the lines found there so far; a file being rewritten is finished first. What
    // it found before stopping can still be taken.
    void Stop();

    // Final once IsFinished.
    int FilesInPath() const { return m_filesInPath; }
    int FilesMatched() const { return m_filesMatched; }

private:
    void Run();
    FileFindings Search(const std::string& path);
    FileFindings Replace(const std::string& path);
    void Hand(FileFindings findings);

    FilesSearchRequest m_request;
    FileNameFilter m_filter;
    bool m_filterAll = false;
    SearchPattern m_pattern;
    FileSearcher m_searcher;  // the search thread's, kept from file to file with its buffer

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_taken;  // the main thread took findings, or asks to stop
    std::condition_variable m_handed;  // findings are waiting, or the walk is over
    std::deque<FileFindings> m_ready;
    size_t m_readyLines = 0;
    bool m_walkOver = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_filesInPath{0};
    std::atomic<int> m_filesMatched{0};
};
