/*
 * The thread-start budget TryStartThread spends; -1 means no limit.
 */
#include "base/threads.h"

std::atomic<int> ThreadStartsAllowed{-1};
