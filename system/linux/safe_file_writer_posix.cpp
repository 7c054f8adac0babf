#include "system/safe_file_writer.h"

#include "system/file_helpers.h"
#include "system/linux/guarded_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

constexpr size_t kBufferSize = 64 * 1024;
// Leaves room in a 255-byte name for the "." in front and the ".XXXXXX" behind.
constexpr size_t kLongestNameInTemporaryName = 200;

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

// Writes all of it, going on after interruptions and partial writes. 0, or the error.
int WriteAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return ENOSPC;
        }
        data += written;
        length -= static_cast<size_t>(written);
    }
    return 0;
}

}  // namespace

struct SafeFileWriter::State {
    std::string m_targetPath;     // the file itself, through any links
    std::string m_folder;         // the target's folder with its "/"; empty for the current one
    std::string m_temporaryPath;  // empty once the temporary file is gone or has been renamed
    int m_fd = -1;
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

    void Discard()
    {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
        if (!m_temporaryPath.empty()) {
            unlink(m_temporaryPath.c_str());
            m_temporaryPath.clear();
        }
    }

    bool Flush()
    {
        const int result = WriteAll(m_fd, m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        if (result != 0) {
            Fail(result);
            return false;
        }
        return true;
    }
};

SafeFileWriter::SafeFileWriter(const char* path)
    : m_state(std::make_unique<State>())
{
    State& state = *m_state;
    const GuardedPath target = ResolveGuardedPath(path);
    if (target.error != 0) {
        state.m_failure.sharedFolderLink = target.foreignLink;
        state.Fail(target.error);
        return;
    }
    state.m_targetPath = target.path;

    state.m_targetExisted = stat(state.m_targetPath.c_str(), &state.m_targetStatus) == 0;
    // A read-only file stays as it is, even though its folder would let a new file take its
    // place (root included, for a file without a single write bit).
    if (state.m_targetExisted && IsReadOnly(state.m_targetPath.c_str())) {
        state.Fail(access(state.m_targetPath.c_str(), W_OK) != 0 ? errno : EACCES);
        return;
    }

    const size_t lastSlash = state.m_targetPath.rfind('/');
    state.m_folder = lastSlash == std::string::npos ? std::string()
                                                    : state.m_targetPath.substr(0, lastSlash + 1);
    const std::string name = state.m_targetPath.substr(state.m_folder.size());
    std::string pattern =
        state.m_folder + "." + name.substr(0, kLongestNameInTemporaryName) + ".XXXXXX";
    state.m_fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (state.m_fd < 0) {
        state.Fail(errno);
        return;
    }
    state.m_temporaryPath = pattern;
    state.m_buffer.reserve(kBufferSize);
}

SafeFileWriter::~SafeFileWriter()
{
    m_state->Discard();
}

bool SafeFileWriter::IsOpen() const
{
    return m_state->m_fd >= 0;
}

bool SafeFileWriter::Write(const char* data, size_t length)
{
    State& state = *m_state;
    if (state.m_fd < 0) {
        return false;
    }
    if (state.m_buffer.size() + length > kBufferSize) {
        if (!state.Flush()) {
            return false;
        }
        if (length >= kBufferSize) {
            const int result = WriteAll(state.m_fd, data, length);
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
    if (state.m_fd < 0 || !state.Flush()) {
        return false;
    }

    mode_t mode = 0666 & ~CurrentUmask();
    if (state.m_targetExisted) {
        // Changing the owner clears set-user-ID bits, so the mode is set after it. Mostly only
        // root may hand a file to another owner; when that is refused the new file stays the
        // user's own, with the old permissions, which is no reason to stop.
        [[maybe_unused]] const int ownerKept =
            fchown(state.m_fd, state.m_targetStatus.st_uid, state.m_targetStatus.st_gid);
        mode = state.m_targetStatus.st_mode & 07777;
    }
    if (fchmod(state.m_fd, mode) != 0 || fsync(state.m_fd) != 0) {
        state.Fail(errno);
        return false;
    }
    const int fd = state.m_fd;
    state.m_fd = -1;
    // Linux releases the descriptor even when close() reports an error, so it is never retried.
    if (close(fd) != 0) {
        state.Fail(errno);
        return false;
    }
    if (rename(state.m_temporaryPath.c_str(), state.m_targetPath.c_str()) != 0) {
        state.Fail(errno);
        return false;
    }
    state.m_temporaryPath.clear();
    state.m_committed = true;

    // The rename itself reaches the disk only with the folder. The file is in place whatever
    // happens here, so a failure is not reported.
    const std::string folder = state.m_folder.empty() ? std::string(".") : state.m_folder;
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

const std::string& SafeFileWriter::ErrorText() const
{
    return m_state->m_failure.reason;
}

const SaveFailure& SafeFileWriter::Failure() const
{
    return m_state->m_failure;
}
