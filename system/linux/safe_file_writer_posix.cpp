#include "system/safe_file_writer.h"

#include "system/file_helpers.h"
#include "system/linux/extended_attributes.h"
#include "system/linux/file_writes.h"
#include "system/linux/guarded_path.h"
#include "system/linux/in_place_save.h"
#include "system/linux/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace {

constexpr size_t kBufferSize = 64 * 1024;

std::string SystemErrorText(int error)
{
    return std::generic_category().message(error);
}

// The process's file-creation mask. /proc reports it without changing it; umask() can only be
// read by setting it, which for a moment would widen the mask for every other thread.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

bool NotAllowed(int error)
{
    return error == EACCES || error == EPERM;
}

}  // namespace

struct SafeFileWriter::State {
    std::string m_targetPath;     // the file itself, through any links
    std::string m_folder;         // the target's folder with its "/"
    std::string m_name;           // the target's name in it
    std::string m_temporaryPath;  // empty once the temporary file is gone or has been renamed
    UniqueFd m_fd;                // the temporary file, or the target itself when in place
    bool m_inPlace = false;
    bool m_committed = false;
    bool m_targetExisted = false;
    struct stat m_targetStatus {};
    std::vector<char> m_buffer;
    SaveFailure m_failure;

    void Fail(int errorNumber)
    {
        m_failure.reason = SystemErrorText(errorNumber);
        Discard();
    }

    // The file goes before its descriptor, whose lock keeps a cleaner off it until then.
    void Discard()
    {
        if (!m_temporaryPath.empty()) {
            unlink(m_temporaryPath.c_str());
            m_temporaryPath.clear();
        }
        m_fd.Reset();
    }

    bool Flush()
    {
        const int result = WriteAll(m_fd.Get(), m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        if (result != 0) {
            Fail(result);
            return false;
        }
        return true;
    }

    void Open(const char* path);
    // Gives the temporary file the target's owner, group and extended attributes: 0, or the
    // error (EPERM or EACCES when this user may not).
    int KeepWhoMayRead();
    void OpenInPlace();
    bool CommitReplacement();
    bool CommitInPlace();
};

void SafeFileWriter::State::Open(const char* path)
{
    const GuardedPath target = ResolveGuardedPath(path);
    if (target.error != 0) {
        m_failure.sharedFolderLink = target.foreignLink;
        Fail(target.error);
        return;
    }
    m_targetPath = target.path;

    m_targetExisted = stat(m_targetPath.c_str(), &m_targetStatus) == 0;
    // A read-only file stays as it is, even though its folder would let a new file take its
    // place (root included, for a file without a single write bit).
    if (m_targetExisted && IsReadOnly(m_targetPath.c_str())) {
        Fail(access(m_targetPath.c_str(), W_OK) != 0 ? errno : EACCES);
        return;
    }

    const size_t lastSlash = m_targetPath.rfind('/');
    m_folder = m_targetPath.substr(0, lastSlash + 1);
    m_name = m_targetPath.substr(lastSlash + 1);
    const bool regularFile = m_targetExisted && S_ISREG(m_targetStatus.st_mode);
    // A new file would break the other hard links off: they would keep the old text.
    if (regularFile && m_targetStatus.st_nlink > 1) {
        OpenInPlace();
        return;
    }

    m_fd.Reset(CreateTemporaryFileBeside(m_folder, m_name, &m_temporaryPath));
    if (!m_fd.IsOpen()) {
        if (regularFile && NotAllowed(errno)) {
            OpenInPlace();
        } else {
            Fail(errno);
        }
        return;
    }
    if (m_targetExisted) {
        const int error = KeepWhoMayRead();
        // Other kinds of file were always replaced by a file of this user's.
        if (regularFile && NotAllowed(error)) {
            Discard();
            OpenInPlace();
            return;
        }
        if (error != 0 && !NotAllowed(error)) {
            Fail(error);
            return;
        }
    }
    m_buffer.reserve(kBufferSize);
}

int SafeFileWriter::State::KeepWhoMayRead()
{
    // Only root may give a file away; anyone may keep their own file's group when they are in
    // it. Both are a no-op when nothing changes.
    if (fchown(m_fd.Get(), m_targetStatus.st_uid, m_targetStatus.st_gid) != 0) {
        return errno;
    }
    return CopyExtendedAttributes(m_targetPath.c_str(), m_fd.Get());
}

void SafeFileWriter::State::OpenInPlace()
{
    m_fd.Reset(open(m_targetPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!m_fd.IsOpen()) {
        Fail(errno);
        return;
    }
    struct stat opened;
    if (fstat(m_fd.Get(), &opened) != 0) {
        Fail(errno);
        return;
    }
    // Replaced by something else since it was looked at.
    if (!S_ISREG(opened.st_mode)) {
        Fail(EAGAIN);
        return;
    }
    m_inPlace = true;
}

bool SafeFileWriter::State::CommitReplacement()
{
    if (!Flush()) {
        return false;
    }
    // Changing the owner cleared any set-user-ID bits, so the mode is set after it.
    const mode_t mode =
        m_targetExisted ? m_targetStatus.st_mode & 07777 : 0666 & ~CurrentUmask();
    if (fchmod(m_fd.Get(), mode) != 0 || fsync(m_fd.Get()) != 0) {
        Fail(errno);
        return false;
    }
    // The lock stays with the duplicate until the file has its place: a complete file not yet
    // renamed is still a live save's.
    const UniqueFd lock(dup(m_fd.Get()));
    if (const int error = m_fd.Close(); error != 0) {
        Fail(error);
        return false;
    }
    if (rename(m_temporaryPath.c_str(), m_targetPath.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    m_temporaryPath.clear();
    m_committed = true;

    // The rename itself reaches the disk only with the folder. The file is in place whatever
    // happens here, so a failure is not reported.
    SyncFolder(m_folder);
    return true;
}

bool SafeFileWriter::State::CommitInPlace()
{
    const std::vector<char> text = std::move(m_buffer);
    m_buffer.clear();
    const int error = SaveInPlace(std::move(m_fd), m_folder, m_name, text, &m_failure.keptCopy);
    if (error != 0) {
        Fail(error);
        return false;
    }
    m_committed = true;
    return true;
}

SafeFileWriter::SafeFileWriter(const char* path)
    : m_state(std::make_unique<State>())
{
    m_state->Open(path);
}

SafeFileWriter::~SafeFileWriter()
{
    m_state->Discard();
}

bool SafeFileWriter::IsOpen() const
{
    return m_state->m_fd.IsOpen();
}

bool SafeFileWriter::Write(const char* data, size_t length)
{
    State& state = *m_state;
    if (!state.m_fd.IsOpen()) {
        return false;
    }
    // In place, nothing may touch the file before its old content is copied: all of the new
    // content waits for Commit.
    if (!state.m_inPlace && state.m_buffer.size() + length > kBufferSize) {
        if (!state.Flush()) {
            return false;
        }
        if (length >= kBufferSize) {
            const int result = WriteAll(state.m_fd.Get(), data, length);
            if (result != 0) {
                state.Fail(result);
                return false;
            }
            return true;
        }
    }
    state.m_buffer.insert(state.m_buffer.end(), data, data + length);
    return true;
}

bool SafeFileWriter::Commit()
{
    State& state = *m_state;
    if (state.m_committed) {
        return true;
    }
    if (!state.m_fd.IsOpen()) {
        return false;
    }
    return state.m_inPlace ? state.CommitInPlace() : state.CommitReplacement();
}

const std::string& SafeFileWriter::ErrorText() const
{
    return m_state->m_failure.reason;
}

const SaveFailure& SafeFileWriter::Failure() const
{
    return m_state->m_failure;
}
