#include "engine/device/desktop_options.h"

#include "engine/core/app_statics.h"

namespace engine {

namespace {

DesktopOptions& S() {
    static DesktopOptions s;
    return s;
}

const bool staticsRegistered = AppStatics::Register([] { Desktop::Reset(); });

}  // namespace

const DesktopOptions& Desktop::options() {
    return S();
}

void Desktop::Set(DesktopOptions options) {
    options.revision = S().revision + 1;
    S() = options;
}

void Desktop::Reset() {
    const int revision = S().revision;  // a front end still tells the reset as a change
    S() = DesktopOptions{};
    S().revision = revision + 1;
}

}  // namespace engine
