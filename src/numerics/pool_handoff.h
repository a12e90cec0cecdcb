#pragma once

// Tells ThreadSanitizer about the ordering that the task pool provides. The
// pool's library is not built with the sanitizer, so the hand-over of a
// parallel loop's work to its threads and the wait for their end are
// invisible to it, and every read of the caller's data inside a task would be
// reported. The tasks release one token and acquire another, so races between
// tasks are still reported. Without the sanitizer these are empty.

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace cmmn {

struct PoolHandoff {
    char start = 0;   // released by the caller before the loop, acquired by each task
    char finish = 0;  // released by each task, acquired by the caller after the loop

#if defined(__SANITIZE_THREAD__)
    void beforeLoop() { __tsan_release(&start); }
    void taskBegins() { __tsan_acquire(&start); }
    void taskEnds() { __tsan_release(&finish); }
    void afterLoop() { __tsan_acquire(&finish); }
#else
    void beforeLoop() {}
    void taskBegins() {}
    void taskEnds() {}
    void afterLoop() {}
#endif
};

}  // namespace cmmn
