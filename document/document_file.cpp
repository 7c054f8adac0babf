/*
 * Loads a document from disk in time slices and writes it back. StartLoad empties the document and
 * opens the file; ContinueLoad is then called repeatedly, taking lines from m_loader until it
 * returns 100 or -1. Save and SaveAs both write through WriteFile, and move the saved undo
 * position and the disk stamp only once it has succeeded.
 */
#include "document/document.h"

#include "document/file_load.h"
#include "lib/hi_res_time.h"
#include "system/file_helpers.h"
#include "system/file_update_watcher.h"
#include "system/memory_info.h"
#include "system/process_folders.h"
#include "system/safe_file_writer.h"

#include <algorithm>
#include <new>
#include <span>
#include <string>

namespace {

constexpr double kLoadSliceSeconds = 0.1;

}  // namespace

bool Document::StartLoad(const char* path)
{
    m_readOnly = ::IsReadOnly(path);
    m_encoding = Encoding::Utf8;
    m_loadError.clear();
    m_diskStamp = FileStamp();

    ReleaseAllLines();
    m_dontAskToSave = false;

    // Resolved against the current folder now, so a later change of folder does not redirect a
    // save: "a.txt" in "/home" becomes "/home/a.txt".
    const std::string fullPath =
        IsRelativePath(path) ? GetCurrentFolder() + "/" + path : std::string(path);
    m_path.Set(fullPath.c_str());

    auto loader = std::make_unique<FileLoad>();
    try {
        if (!loader->Open(path, AvailableMemoryBytes(), &m_loadError)) {
            return false;
        }
    } catch (const std::bad_alloc&) {
        m_loadError = "there is not enough memory for it";
        return false;
    }
    m_fileSize = loader->FileSize();
    m_loader = std::move(loader);
    return true;
}

// Returns 0 to 99 while lines are still coming, 100 at the end and -1 on failure, with the reason
// in m_loadError. The loader is gone after -1 and a further call returns 100, so the caller must
// act on -1 at once.
int Document::ContinueLoad()
{
    if (!m_loader) {
        return 100;
    }
    const double deadline = GetHighResTime() + kLoadSliceSeconds;
    auto append = [this](std::span<const DocumentLine> lines) {
        for (const DocumentLine line : lines) {
            PutData(line);
        }
    };
    // Starts as Failed, so that a bad_alloc thrown by Continue ends in the failure branch below.
    FileLoad::Step step = FileLoad::Step::Failed;
    try {
        step = m_loader->Continue(deadline, m_arena, append);
    } catch (const std::bad_alloc&) {
        // The memory ran out all the same: the load stops and gives its memory back, and the
        // other documents go on.
        m_loadError = "there is not enough memory for it";
    }
    if (step == FileLoad::Step::Failed) {
        if (m_loadError.empty()) {
            m_loadError = m_loader->Error();
        }
        // The lines handed over so far may be views into the block that goes with the loader, so
        // none of them may stay. Its error text has been copied by now.
        m_loader.reset();
        ReleaseAllLines();
        return -1;
    }
    if (step == FileLoad::Step::Going) {
        const long long size = m_loader->FileSize();
        if (size <= 0) {
            return 99;
        }
        // 100 is kept for a finished load. With a size of 400, 300 bytes give 75; a file that has
        // grown to 450 would give 112 and is held at 99.
        return static_cast<int>(std::min(99LL, m_loader->BytesConsumed() * 100 / size));
    }

    m_textBytes = m_loader->TextBytes();
    m_encoding = m_loader->IsUtf8() ? Encoding::Utf8 : Encoding::Windows1252;
    // The last ending seen decides for the whole file: "a\r\nb\nc" is saved with "\n" throughout.
    // A file of one unended line leaves m_lineEnding as it was.
    if (m_loader->LastEnding() != LineLoader::NoEnding) {
        m_lineEnding = m_loader->LastEnding() == LineLoader::DosEnding ? Dos : Unix;
    }
    // The text is the version that was opened; a change made while it loaded shows as a change
    // on disk at once.
    m_diskStamp = m_loader->Stamp();
    m_modTime = m_diskStamp.DisplayTime();
    m_loader.reset();
    // A reload may find the watcher's entry for the file still there, holding the stamp of the
    // file it replaced: it is read afresh.
    g_fileUpdateWatcher.StartWatch(m_path.m_fullPath.c_str());
    g_fileUpdateWatcher.GetStampForce(m_path.m_fullPath.c_str());
    m_watching = true;
    if (Size() == 0) {
        PutData(DocumentLine());
    }
    return 100;
}

bool Document::WriteFile(const char* path)
{
    // The writer refuses a file the user may not write, rather than replace it behind the
    // user's back.
    SafeFileWriter writer(path);
    if (!writer.IsOpen()) {
        m_saveFailure = writer.Failure();
        return false;
    }
    const std::string_view ending = m_lineEnding == Unix ? "\n" : "\r\n";
    long long written = 0;
    const int lastLine = Size() - 1;
    for (int y = 0; y <= lastLine; ++y) {
        const std::string_view text = GetLine(y);
        writer.Write(text.data(), text.size());
        written += static_cast<long long>(text.size());
        // Endings go between lines only. A file "a\n" loads as "a" and an empty line, and so is
        // written back as the same two bytes.
        if (y < lastLine) {
            writer.Write(ending.data(), ending.size());
            written += static_cast<long long>(ending.size());
        }
    }
    // The results of the single writes are not looked at; Commit alone decides whether the save
    // succeeded.
    if (!writer.Commit()) {
        m_saveFailure = writer.Failure();
        return false;
    }
    m_saveFailure = {};
    m_fileSize = written;
    return true;
}

bool Document::Save()
{
    if (m_path.m_directory.empty()) {
        // Emptied so that a reason left by an earlier save does not pass for this one's.
        m_saveFailure = {};
        return false;
    }
    const char* fullPath = m_path.m_fullPath.c_str();
    m_readOnly = ::IsReadOnly(fullPath);
    if (!WriteFile(fullPath)) {
        m_readOnly = m_path.IsReadOnly();
        return false;
    }
    m_dontAskToSave = false;
    m_savedUndoIndex = m_undoIndex;
    // Taken after the write, so the document's own save does not look like a change made by
    // another program.
    m_diskStamp = g_fileUpdateWatcher.GetStampForce(fullPath);
    m_modTime = m_diskStamp.DisplayTime();
    return true;
}

bool Document::SaveAs(const char* path)
{
    const FilePath target(path);
    if (target.m_directory.empty()) {
        m_saveFailure = {};
        return false;
    }
    if (!WriteFile(target.m_fullPath.c_str())) {
        return false;
    }
    // Comes after the write, so a failed save keeps the old name and watch, and before the stamp,
    // which is read through the new m_path.
    SetFilename(path);
    m_dontAskToSave = false;
    m_savedUndoIndex = m_undoIndex;
    m_diskStamp = g_fileUpdateWatcher.GetStampForce(m_path.m_fullPath.c_str());
    m_modTime = m_diskStamp.DisplayTime();
    return true;
}

void Document::SetFilename(const char* path)
{
    if (m_watching) {
        // The watch is ended by path, so this must happen before m_path changes.
        g_fileUpdateWatcher.EndWatch(m_path.m_fullPath.c_str());
    }
    m_path.Set(path);
    g_fileUpdateWatcher.StartWatch(m_path.m_fullPath.c_str());
    m_watching = true;
    m_readOnly = ::IsReadOnly(path);
}

void Document::SetUntitledName(const char* name)
{
    if (m_watching) {
        g_fileUpdateWatcher.EndWatch(m_path.m_fullPath.c_str());
        // Keeps a later SetFilename from ending a watch that this name never had.
        m_watching = false;
    }
    m_path.SetRaw(name);
    m_readOnly = false;
    m_diskStamp = FileStamp();
}

bool Document::MakeWritable()
{
    // The "::" reaches the free function, which the member of the same name hides.
    if (!::MakeWritable(m_path.m_fullPath.c_str())) {
        return false;
    }
    m_readOnly = false;
    return true;
}
