#include "system/folder_events.h"

#include "system/linux/unique_fd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace {

// Every kind of change that can alter a stamp in the folder, and the folder itself going.
constexpr std::uint32_t kFollowed = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM |
                                    IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;

// Filesystems whose files other machines or a user-space server change without telling this
// kernel: inotify hears only what is done through this machine's own mount (the f_type values
// statfs gives).
constexpr std::uint32_t kUnreportedFilesystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFE534D42,  // SMB2
    0xFF534D42,  // CIFS
    0x65735546,  // FUSE: sshfs, rclone, virtiofs and the like
    0x01021997,  // 9p
    0x5346414F,  // AFS
    0x6B414653,  // kAFS
    0x00C36400,  // Ceph
    0x73757245,  // Coda
    0x7461636F,  // OCFS2
    0x01161970,  // GFS2
    0x0BD00BD0,  // Lustre
    0x786F4256,  // VirtualBox shared folders
};

bool ChangesGoUnreported(const char* folder)
{
    struct statfs filesystem;
    if (statfs(folder, &filesystem) != 0) {
        return true;
    }
    const auto type = static_cast<std::uint32_t>(filesystem.f_type);
    return std::find(std::begin(kUnreportedFilesystems), std::end(kUnreportedFilesystems),
                     type) != std::end(kUnreportedFilesystems);
}

// A wait with no wake-up to cut it short (the system refused an eventfd) ends this often, so
// that a stop is still heard.
constexpr double kLongestDeafWait = 0.1;

}  // namespace

struct FolderEvents::State {
    UniqueFd m_wake;     // an eventfd: readable once Wake was called
    UniqueFd m_inotify;  // closed until Listen
    std::map<int, int> m_users;  // users of each watch still running
    alignas(inotify_event) char m_buffer[64 * 1024];
};

FolderEvents::FolderEvents() : m_state(std::make_unique<State>())
{
    m_state->m_wake.Reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
}

FolderEvents::~FolderEvents() = default;

bool FolderEvents::Listen()
{
    if (!m_state->m_inotify.IsOpen()) {
        m_state->m_inotify.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    }
    return m_state->m_inotify.IsOpen();
}

void FolderEvents::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(m_state->m_wake.Get(), &one, sizeof one);
}

void FolderEvents::Wait(double timeoutSeconds, bool hearEvents)
{
    pollfd polled[2];
    nfds_t count = 0;
    if (m_state->m_wake.IsOpen()) {
        polled[count++] = {m_state->m_wake.Get(), POLLIN, 0};
    } else if (timeoutSeconds < 0.0 || timeoutSeconds > kLongestDeafWait) {
        timeoutSeconds = kLongestDeafWait;
    }
    if (hearEvents && m_state->m_inotify.IsOpen()) {
        polled[count++] = {m_state->m_inotify.Get(), POLLIN, 0};
    }
    timespec timeout{};
    if (timeoutSeconds >= 0.0) {
        const double whole = std::floor(timeoutSeconds);
        timeout.tv_sec = static_cast<time_t>(whole);
        timeout.tv_nsec = static_cast<long>((timeoutSeconds - whole) * 1e9);
    }
    // A signal ends the wait early; the caller's next turn finds nothing to do and waits again.
    if (ppoll(polled, count, timeoutSeconds >= 0.0 ? &timeout : nullptr, nullptr) > 0 &&
        m_state->m_wake.IsOpen() && (polled[0].revents & POLLIN) != 0) {
        std::uint64_t wakes = 0;
        [[maybe_unused]] const ssize_t taken = read(m_state->m_wake.Get(), &wakes, sizeof wakes);
    }
}

int FolderEvents::Add(const std::string& folder)
{
    if (!m_state->m_inotify.IsOpen() || ChangesGoUnreported(folder.c_str())) {
        return -1;
    }
    const int watch = inotify_add_watch(m_state->m_inotify.Get(), folder.c_str(), kFollowed);
    if (watch >= 0) {
        ++m_state->m_users[watch];
    }
    return watch;
}

void FolderEvents::Remove(int watch)
{
    const auto found = m_state->m_users.find(watch);
    if (found != m_state->m_users.end() && --found->second == 0) {
        inotify_rm_watch(m_state->m_inotify.Get(), watch);
        m_state->m_users.erase(found);
    }
}

std::vector<FolderEvents::Event> FolderEvents::Read()
{
    std::vector<Event> events;
    if (!m_state->m_inotify.IsOpen()) {
        return events;
    }
    for (;;) {
        const ssize_t length =
            read(m_state->m_inotify.Get(), m_state->m_buffer, sizeof m_state->m_buffer);
        if (length < 0 && errno == EINTR) {
            continue;
        }
        if (length <= 0) {
            return events;  // EAGAIN: nothing more is queued
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event header;
            std::memcpy(&header, m_state->m_buffer + at, sizeof header);
            const char* name = m_state->m_buffer + at + sizeof header;
            at += static_cast<ssize_t>(sizeof header + header.len);
            if ((header.mask & IN_Q_OVERFLOW) != 0) {
                events.push_back({-1, std::string(), false, true});
                continue;
            }
            const auto found = m_state->m_users.find(header.wd);
            if (found == m_state->m_users.end()) {
                continue;  // queued before the watch ended
            }
            if ((header.mask & kFolderGone) != 0) {
                // A moved folder keeps its watch, which would report on a folder elsewhere.
                if ((header.mask & IN_MOVE_SELF) != 0) {
                    inotify_rm_watch(m_state->m_inotify.Get(), header.wd);
                }
                m_state->m_users.erase(found);
                events.push_back({header.wd, std::string(), true, false});
                continue;
            }
            // The name is padded with NULs to the event's length.
            events.push_back({header.wd, std::string(name, strnlen(name, header.len)), false,
                              false});
        }
    }
}

bool ChangesShowInFolder(const char* path)
{
    struct stat status;
    if (lstat(path, &status) != 0) {
        return true;
    }
    return !S_ISLNK(status.st_mode) && !(S_ISREG(status.st_mode) && status.st_nlink > 1);
}
