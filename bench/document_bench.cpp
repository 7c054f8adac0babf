// Times the document model on a real file, one job per run so that the peak memory of the
// process belongs to that job:
//   scrivlet_document_bench load FILE
//   scrivlet_document_bench edit FILE [COUNT]      typing at the end, then undo all, redo all
//   scrivlet_document_bench find FILE TEXT         plain text, every matching line
//   scrivlet_document_bench regex FILE PATTERN     regular expression, every matching line
//   scrivlet_document_bench findnext FILE TEXT     the find bar's Find Next from the start
//   scrivlet_document_bench count FILE TEXT        the find bar's match count ("3 of 17")
//   scrivlet_document_bench replaceall FILE FIND REPLACEMENT
//                                                  the find bar's Replace All, then one undo

#include "bench/bench_document.h"
#include "document/document.h"
#include "editor/document_finder.h"
#include "lib/regex.h"
#include "lib/string_utils.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The steady clock does not jump when the system time is set, so the difference of two readings is
// a true duration. One reading alone means nothing.
double Now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Linux reports ru_maxrss in kilobytes, so 204800 becomes 200 MB. The figure is the highest the
// process has reached and never falls, so a difference of two readings shows only growth beyond
// the earlier peak, not memory in use at that moment.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Returns 1 so that a caller can report and leave with the exit code in one statement.
int Fail(const char* what)
{
    fprintf(stderr, "document_bench: %s\n", what);
    return 1;
}

// Counts lines, not matches: after each hit the search resumes at column 0 of the line below it,
// so a line with several matches counts once.
int CountMatchingLines(Document& document, const char* pattern, bool plainText, const char* path)
{
    Regex regex;
    // Plain text goes through the same regex engine with its special characters escaped, so the
    // dot in "a.b" matches only a dot. Either way the pattern is a separate string, which the
    // unique_ptr frees.
    std::unique_ptr<char[]> escaped(plainText ? EscapeRegex(pattern) : StrDup(pattern));
    if (!regex.Compile(escaped.get(), false)) {
        return Fail(regex.ErrorText());
    }
    const double start = Now();
    int offsets[Regex::kOffsetCount];
    int lines = 0;
    int foundY = -1;
    for (int y = 0;
         document.Find(regex, 0, y, false, false, Regex::kOffsetCount, offsets, &foundY) > 0;
         y = foundY + 1) {
        ++lines;
    }
    const double seconds = Now() - start;
    const double megabytes = static_cast<double>(document.m_fileSize) / (1024.0 * 1024.0);
    printf("find %s in %s: %d lines, %.3f s, %.0f MB/s\n", pattern, path, lines, seconds,
           megabytes / seconds);
    return 0;
}

// Compiling the text stays outside the timed part. Finding nothing gives exit code 1, as an error
// does.
int FindNext(Document& document, const char* text, const char* path)
{
    DocumentFinder finder;
    FindMessage message;
    if (!finder.Compile(text, FindOptions{}, document.m_encoding, &message)) {
        return Fail(message.text.c_str());
    }
    const double start = Now();
    const bool found = finder.FindNext(document, false, false, &message);
    const double seconds = Now() - start;
    // Lines are numbered from 0 in the document, hence the 1 added for display.
    printf("find next %s in %s: %s at line %d, %.3f s %s\n", text, path,
           found ? "found" : "not found", document.m_cursorY + 1, seconds, message.text.c_str());
    return found ? 0 : 1;
}

int CountMatches(Document& document, const char* text, const char* path)
{
    DocumentFinder finder;
    FindMessage message;
    if (!finder.Compile(text, FindOptions{}, document.m_encoding, &message)) {
        return Fail(message.text.c_str());
    }
    const double start = Now();
    int selected = 0;
    const int count = finder.CountMatches(document, false, &selected);
    const double seconds = Now() - start;
    const double megabytes = static_cast<double>(document.m_fileSize) / (1024.0 * 1024.0);
    printf("count %s in %s: %d matches, %.3f s, %.1f ms per MB\n", text, path, count, seconds,
           seconds * 1000 / megabytes);
    // A negative count means failure; a count of 0 is a valid result.
    return count >= 0 ? 0 : 1;
}

int ReplaceAll(Document& document, const char* find, const char* replacement, const char* path)
{
    DocumentFinder finder;
    FindMessage message;
    if (!finder.Compile(find, FindOptions{}, document.m_encoding, &message)) {
        return Fail(message.text.c_str());
    }
    // Read after loading and compiling, so that the growth reported below belongs to the
    // replacing.
    const double before = PeakMegabytes();
    double start = Now();
    const int count = finder.ReplaceAll(document, replacement, FindOptions{}, &message);
    const double replaced = Now() - start;
    // Read before the undo, whose own memory would otherwise be counted as well.
    const double afterReplacing = PeakMegabytes();
    int cursorX, cursorY;
    start = Now();
    const bool undone = document.Undo(&cursorX, &cursorY);
    const double undoSeconds = Now() - start;
    printf("replace all %s by %s in %s: %s, %.3f s, %d undo records, peak memory +%.1f MB; "
           "one undo %s, %.3f s\n",
           find, replacement, path, message.text.c_str(), replaced,
           document.m_undoRecords.Size(), afterReplacing - before,
           undone && !document.IsModified() ? "gives the file back" : "FAILED", undoSeconds);
    // Replacing nothing counts as a failure here, because there is then no replacement for the
    // undo to be timed on.
    return count > 0 && undone ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        return Fail("usage: load|edit|find|regex|findnext|count|replaceall FILE [ARGUMENTS]");
    }
    const std::string job = argv[1];
    const char* path = argv[2];

    Document document;
    const double loadStart = Now();
    // The file is loaded before the job name is looked at, so every job starts from a fully loaded
    // document.
    if (!LoadWhole(document, path)) {
        return Fail("cannot load the file");
    }
    const double loadSeconds = Now() - loadStart;

    if (job == "load") {
        printf("load %s: %d lines, %.3f s, peak %.0f MB\n", path, document.GetNumLines(),
               loadSeconds, PeakMegabytes());
        return 0;
    }
    if (job == "edit") {
        const int count = argc > 3 ? atoi(argv[3]) : 1000000;
        const int y = document.GetNumLines() - 1;
        const int x = static_cast<int>(document.GetLine(y).size());
        const double before = PeakMegabytes();
        double start = Now();
        for (int i = 0; i < count; ++i) {
            // Each character goes right after the one before it on the last line, as in steady
            // typing. The letters cycle from a to z: i = 27 gives 'b'.
            document.Insert(x + i, y, static_cast<char>('a' + i % 26));
        }
        const double typed = Now() - start;
        const double afterTyping = PeakMegabytes();
        int cursorX, cursorY;
        start = Now();
        // Undo returns false once no step is left, which ends the loop; Redo below works the same
        // way.
        while (document.Undo(&cursorX, &cursorY)) {
        }
        const double undone = Now() - start;
        start = Now();
        while (document.Redo(&cursorX, &cursorY)) {
        }
        const double redone = Now() - start;
        printf("edit %s: %d inserts %.1f ns each, undo all %.3f s, redo all %.3f s, "
               "%d undo records, peak memory +%.1f MB while typing\n",
               path, count, typed * 1e9 / count, undone, redone, document.m_undoRecords.Size(),
               afterTyping - before);

        // The same again with every insert a step of its own (as if the cursor had moved in
        // between), to show what one undo record costs.
        start = Now();
        for (int i = 0; i < count; ++i) {
            document.m_forceNewUndoRecord = true;
            // The redo above has put the first run of characters back, so this run starts count
            // columns further right.
            document.Insert(x + count + i, y, 'z');
        }
        const double separate = Now() - start;
        const double afterSeparate = PeakMegabytes();
        start = Now();
        // This undoes the first run too, so the time printed covers both runs.
        while (document.Undo(&cursorX, &cursorY)) {
        }
        // The growth is taken from the peak after the first run and turned back into bytes: 100 MB
        // over 1,000,000 inserts gives about 105 bytes each.
        printf("edit %s: %d inserts as separate steps %.1f ns each, undo all %.3f s, "
               "%d undo records, about %.0f bytes each\n",
               path, count, separate * 1e9 / count, Now() - start, document.m_undoRecords.Size(),
               (afterSeparate - afterTyping) * 1024 * 1024 / count);
        return 0;
    }
    if (job == "findnext" && argc > 3) {
        return FindNext(document, argv[3], path);
    }
    if (job == "count" && argc > 3) {
        return CountMatches(document, argv[3], path);
    }
    if (job == "replaceall" && argc > 4) {
        return ReplaceAll(document, argv[3], argv[4], path);
    }
    // Both jobs share one function; only "find" has its text escaped.
    if ((job == "find" || job == "regex") && argc > 3) {
        return CountMatchingLines(document, argv[3], job == "find", path);
    }
    // A known job with too few arguments ends here too, such as replaceall without a replacement.
    return Fail("unknown job");
}
