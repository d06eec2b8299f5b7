#pragma once
// Statics of game components live as long as the application, across scene
// loads. An application restart (the automation `restart`) must reset them as
// a fresh process would: each class with statics registers a reset here.
#include <functional>
#include <vector>

namespace engine {

class AppStatics {
  public:
    // Registers fn to run on every reset; returns true so it can initialise a static.
    static bool Register(std::function<void()> fn) {
        list().push_back(std::move(fn));
        return true;
    }
    static void ResetAll() {
        for (auto& fn : list()) fn();
    }

  private:
    static std::vector<std::function<void()>>& list() {
        static std::vector<std::function<void()>> l;
        return l;
    }
};

}  // namespace engine
