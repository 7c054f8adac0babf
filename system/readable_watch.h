#pragma once

#include <functional>
#include <memory>
#include <vector>

// Watches file descriptors from a thread of its own, so that a loop asleep in another wait
// hears at once when one of them has something to read. Once one has, `readable` runs (on the
// watch's thread) and the watch rests until the next Watch, so a descriptor that stays
// readable until its owner gets round to it does not wake the owner again and again.
class ReadableWatch
{
public:
    explicit ReadableWatch(std::function<void()> readable);
    // Stops the thread and waits for it.
    ~ReadableWatch();
    ReadableWatch(const ReadableWatch&) = delete;
    ReadableWatch& operator=(const ReadableWatch&) = delete;

    // The descriptors to watch from now on; the watch is armed again. Cheap when the set is
    // the one already watched and the watch has not fired since.
    void Watch(const std::vector<int>& fds);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
