#pragma once
// A benchmark program's goal, printed in the header of its run beside the
// machine's context ("goal: ..."). Programs whose figures are in the goals
// table print each goal beside the figure instead (the benchmark's label).
#include <benchmark/benchmark.h>

namespace bench {

inline bool Goal(const char* text) {
    benchmark::AddCustomContext("goal", text);
    return true;
}

}  // namespace bench
