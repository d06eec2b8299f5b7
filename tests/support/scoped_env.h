#pragma once
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine::test {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
        tzset();
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace engine::test
