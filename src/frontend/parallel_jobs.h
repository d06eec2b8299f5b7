#pragma once
// A few independent CPU jobs run side by side: the generated pictures of a
// screen's first frame, the font atlas while the window opens.
#include <cstddef>
#include <functional>

namespace frontend {

// Runs job(0) .. job(count - 1), each once, on the calling thread and up to
// `maxThreads` - 1 others, and returns when all are done. A job must touch
// nothing another job or the caller touches meanwhile, and must not throw.
// `onCaller`, when given, runs on the calling thread after each job it ran and
// once after all are done: the place to hand finished results to code that
// must stay on that thread.
void RunParallel(size_t count, const std::function<void(size_t)>& job, unsigned maxThreads = 4,
                 const std::function<void()>& onCaller = {});

}  // namespace frontend
