// Starting a thread can fail: the system refuses one when it runs short of threads or address
// space, and std::thread then throws. Work that uses extra threads starts them through here
// and, when none can be had, does the work itself or reports that it could not.
#pragma once

#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

// Thread starts that may still succeed; below 0 there is no limit. Tests lower it to see work
// carried out with fewer threads than it asked for, or none.
extern std::atomic<int> ThreadStartsAllowed;

// Runs work on a new thread held in `thread`; false, with nothing started, when no thread could
// be had. The work is not run then, but it may have been moved from: keep what the fallback
// needs outside it.
template <class Work>
bool TryStartThread(std::thread& thread, Work&& work) {
    int allowed = ThreadStartsAllowed.load();
    while (allowed >= 0) {
        if (allowed == 0) return false;
        if (ThreadStartsAllowed.compare_exchange_weak(allowed, allowed - 1)) break;
    }
    try {
        thread = std::thread(std::forward<Work>(work));
        return true;
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}
