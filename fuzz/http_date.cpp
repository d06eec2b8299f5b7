// The time service's Date header: any text the network hands over.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/time_calculator.h"
#include "engine/device/local_time.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto moment = TimeCalculator::ParseHttpDate(text);
    // A trusted moment is one the device clock can hold.
    if (moment) FUZZ_CHECK(engine::LocalTime::InRange(*moment));
    return 0;
}
