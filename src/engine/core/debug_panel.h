#pragma once
// The on-device debug options panel as the game sees it: a service that, once
// started, lists the entries of one registered options container, lets the
// tester edit its properties and press its actions. The front end draws it;
// the game registers the container. Nothing is shown until Start().
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct DebugEntry {
    enum class Kind { Number, Text, Action };
    std::string name;
    Kind kind = Kind::Action;
    std::function<int()> number;               // Number: the current value
    std::function<void(int)> setNumber;        // Number: an edit
    std::function<std::string()> text;         // Text: the current value
    std::function<void(std::string)> setText;  // Text: an edit
    std::function<void()> press;               // Action
};

// An object whose properties and actions the panel shows, in declaration order.
class DebugOptionsContainer {
  public:
    virtual ~DebugOptionsContainer() = default;
    virtual std::vector<DebugEntry> Entries() = 0;
};

class DebugPanelService {
  public:
    // Runs at the service's first start, before it shows anything; the hook
    // registers its container. Returns true so a static can register it.
    static bool AddStartupHook(std::function<void()> hook);
    // Makes the panel available (idempotent: the hooks run once per run).
    static void Start();
    static bool started();
    // The container the panel lists; null until a hook registers one.
    static void SetOptionsContainer(DebugOptionsContainer* container);
    static DebugOptionsContainer* container();

    // A development build (`--dev`): the only kind of build the panel may start in.
    static void SetDevelopmentBuild(bool on);
    static bool developmentBuild();

    // Back to a fresh run: not started, no container, not a development build
    // (the application sets that again from its command line); hooks stay registered.
    static void Reset();
};

}  // namespace engine
