/*
 * Runs a find or replace in files on a thread of its own and passes the results to the main
 * thread. Start prepares the pattern and the filter, then Run takes names from the source, filters
 * them and has Search or Replace make one FileFindings for each file, which Hand queues. The main
 * thread collects them with Take until IsFinished. The queue, its line count and m_walkOver are
 * shared under m_lock; m_handed wakes the collector, and m_taken wakes a search waiting at a full
 * queue.
 */
#include "search/files_search_job.h"

#include "search/file_replacer.h"

#include <chrono>
#include <utility>

namespace {

// How many found lines may wait for the main thread before the search waits for it.
constexpr size_t kMostLinesWaiting = 20000;

}  // namespace

FilesSearchJob::~FilesSearchJob()
{
    // The thread uses this object's members, so it must be joined before they are destroyed.
    Stop();
}

bool FilesSearchJob::Start(FilesSearchRequest request, std::string* error,
                           std::vector<std::string>* filterErrors)
{
    if (!m_pattern.Compile(request.findText, request.regularExpression, request.matchCase, error,
                           request.singleByteFindText)) {
        return false;
    }
    m_request = std::move(request);
    m_filterAll = m_request.filterText.empty();
    if (!m_filterAll) {
        m_filter.Set(m_request.filterText, filterErrors);
    }
    m_searcher.SetStopFlag(&m_stop);
    // Started last: the thread reads the request, pattern and filter without a lock, so they must
    // be complete by now.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void FilesSearchJob::Run()
{
    FileSource& source = *m_request.source;
    while (!m_stop) {
        const char* name = source.NextFile();
        if (!name) {
            break;
        }
        ++m_filesInPath;
        if (!m_filterAll && !m_filter.Matches(name)) {
            continue;
        }
        ++m_filesMatched;
        std::string path = source.CurrentDirectory();
        // A root folder "/" already ends in a slash, while an empty folder needs one to give
        // "/a.txt".
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
        path += name;
        Hand(m_request.replacing ? Replace(path) : Search(path));
    }
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        // Set also after a stop, and under the lock, so that WaitForFindings cannot miss it
        // between its test and its sleep.
        m_walkOver = true;
    }
    m_handed.notify_one();
}

FileFindings FilesSearchJob::Search(const std::string& path)
{
    FileFindings findings;
    findings.path = path;
    FileSearcher& searcher = m_searcher;
    if (!searcher.Open(path.c_str())) {
        findings.error = "Couldn't open file " + path;
        return findings;
    }
    while (!m_stop && searcher.FindMatch(m_pattern, m_request.wholeWord)) {
        // Known only once FindMatch has read from the file. A binary file is reported as one hit
        // without any text.
        if (searcher.LooksBinary()) {
            findings.binary = true;
            findings.hits = 1;
            return findings;
        }
        // The texts lie end to end in one string, so the start is taken before appending: after
        // "ab", the line "cde" gets start 2 and size 3.
        findings.lines.push_back(
            {searcher.LineNumber(), findings.texts.size(), searcher.Line().size()});
        findings.texts.append(searcher.Line());
    }
    findings.hits = searcher.MatchCount();
    if (!searcher.ErrorText().empty()) {
        findings.error = "Search stopped in " + path + ": " + searcher.ErrorText();
    }
    return findings;
}

FileFindings FilesSearchJob::Replace(const std::string& path)
{
    FileFindings findings;
    findings.path = path;
    // This replacer gets no stop flag: NextChunk treats a stop as the end of the file, and
    // ReplaceAll would then commit a shortened copy. A stop therefore waits for the file in hand.
    FileReplacer replacer;
    if (!replacer.Open(path.c_str())) {
        findings.error = replacer.ErrorText();
        return findings;
    }
    if (!replacer.ReplaceAll(m_pattern, m_request.replacement, m_request.regularExpression,
                             m_request.wholeWord, m_request.singleByteReplacement)) {
        findings.error = replacer.ErrorText();
        return findings;
    }
    findings.binary = replacer.SkippedBinary();
    findings.hits = replacer.Replacements();
    return findings;
}

void FilesSearchJob::Hand(FileFindings findings)
{
    // A binary file that matches is listed even though nothing in it was replaced.
    if (findings.hits == 0 && findings.error.empty() && !findings.binary) {
        return;
    }
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_taken.wait(hold, [this] { return m_readyLines < kMostLinesWaiting || m_stop; });
        // The extra one makes files without lines count too, as in a replace. The limit is tested
        // before adding, so one file may exceed it: 19999 waiting and a file of 5000 lines make
        // 25000.
        m_readyLines += findings.lines.size() + 1;
        m_ready.push_back(std::move(findings));
    }
    m_handed.notify_one();
}

void FilesSearchJob::Take(std::deque<FileFindings>* out)
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        for (FileFindings& findings : m_ready) {
            out->push_back(std::move(findings));
        }
        m_ready.clear();
        m_readyLines = 0;
    }
    m_taken.notify_one();
}

void FilesSearchJob::WaitForFindings(double seconds)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_handed.wait_for(hold, std::chrono::duration<double>(seconds),
                      [this] { return !m_ready.empty() || m_walkOver; });
}

bool FilesSearchJob::IsFinished()
{
    const std::lock_guard<std::mutex> hold(m_lock);
    // The walk may be over while findings still wait to be taken, so both are tested.
    return m_walkOver && m_ready.empty();
}

void FilesSearchJob::Stop()
{
    {
        // Set under the lock, so that the thread cannot miss it between looking at it and
        // starting to wait in Hand.
        const std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
    }
    m_taken.notify_one();
    // False before Start and after an earlier Stop, so calling Stop again, as the destructor does,
    // is harmless.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}
