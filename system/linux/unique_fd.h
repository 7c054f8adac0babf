#pragma once

#include <unistd.h>

#include <cerrno>

// Owns one open file descriptor and closes it when it goes. Linux releases a descriptor even
// when close() reports an error, so a close is never retried.
class UniqueFd
{
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) {
            close(m_fd);
        }
        m_fd = fd;
    }
    // Closes now: 0, or the error close() reported (the data may not have reached the file).
    int Close()
    {
        const int fd = Release();
        return fd >= 0 && close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd = -1;
};
