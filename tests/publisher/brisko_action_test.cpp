/*
 * Checks a list of named handlers that run in the order they were added, with an optional
 * completion at the end. The handlers write into one shared vector, emptied before each test, so
 * order and number of calls can be compared exactly. An exception in a handler is logged and the
 * rest still run, while one in the completion goes to the caller.
 */
#include "publisher/brisko_action.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Global because a free function used as a handler has no object to write through.
std::vector<std::string> g_calls;

struct Listener {
    std::string name;
    void First() { g_calls.push_back(name + ".First"); }
    void Second() {
        // Recorded before the throw, so the test can tell a handler that failed from one that was
        // never called.
        g_calls.push_back(name + ".Second");
        throw std::runtime_error("store closed");
    }
    void Third() { g_calls.push_back(name + ".Third"); }
    void Hit(int n) { g_calls.push_back(name + std::to_string(n)); }
};

void FreeHandler() {
    g_calls.push_back("free");
}

class BriskoActionTest : public ::testing::Test {
  protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(BriskoActionTest, FailingHandlerIsLoggedAndSkippedThenCompletionRuns) {
    Listener l{"l"};
    BriskoAction<> list;
    list.Add({"First", &l, &Listener::First});
    list.Add({"Second", &l, &Listener::Second});
    list.Add({"Third", &l, &Listener::Third});
    LogCapture log;
    list.Invoke([] { g_calls.push_back("complete"); });
    EXPECT_EQ(g_calls, (std::vector<std::string>{"l.First", "l.Second", "l.Third", "complete"}));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The logged line joins the name given to Add with the text of the exception.
    EXPECT_EQ(log.entries().back().message, "Error Method : Second() | store closed");
}

TEST_F(BriskoActionTest, CompletionErrorsReachTheCaller) {
    BriskoAction<int> list;
    Listener l{"n"};
    list.Add({"Hit", &l, &Listener::Hit});
    // The completion throws only after the handlers have run, so n4 is still recorded.
    EXPECT_THROW(list.Invoke(4, [] { throw std::runtime_error("caller sees this"); }),
                 std::runtime_error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"n4"}));
}

TEST_F(BriskoActionTest, DuplicatesRunTwiceAndRemoveTakesOneAtATime) {
    Listener l{"d"};
    BriskoAction<int> list;
    BriskoHandler<int> hit("Hit", &l, &Listener::Hit);
    list.Add(hit);
    list.Add(hit);
    list.Invoke(1);
    // The same handler added twice is two entries. One Remove leaves one, so the next Invoke
    // records d2 once.
    EXPECT_EQ(g_calls.size(), 2u);
    // A handler built again from the same object and method is the same handler.
    list.Remove(BriskoHandler<int>("Hit", &l, &Listener::Hit));
    g_calls.clear();
    list.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d2"}));
    // Removing what is not there changes nothing.
    Listener other{"o"};
    // Same method but another object, so it does not match and the remaining entry stays.
    list.Remove(BriskoHandler<int>("Hit", &other, &Listener::Hit));
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(BriskoActionTest, NullListOperatorsAlwaysGiveAList) {
    std::shared_ptr<BriskoAction<>> callbacks;
    BriskoHandler<> free("FreeHandler", &FreeHandler);
    // Taking from a null pointer gives an empty list and not null, so callers can use the result
    // without a check.
    auto afterMinus = callbacks - free;
    ASSERT_NE(afterMinus, nullptr);
    EXPECT_EQ(afterMinus->Count(), 0u);

    callbacks = callbacks + free;
    ASSERT_NE(callbacks, nullptr);
    callbacks->Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"free"}));
    callbacks = callbacks - BriskoHandler<>("FreeHandler", &FreeHandler);
    EXPECT_EQ(callbacks->Count(), 0u);
}

TEST_F(BriskoActionTest, HandlerAddedDuringInvokeRunsInTheSamePass) {
    BriskoAction<> list;
    BriskoHandler<> late("Late", [] { g_calls.push_back("late"); });
    list.Add({"Adder", [&] {
                  g_calls.push_back("adder");
                  // The count check adds the late handler just once; without it every Invoke would
                  // add another.
                  if (list.Count() == 1) list.Add(late);
              }});
    list.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"adder", "late"}));
    // A lambda handler is found again through its copy.
    list.Remove(late);
    EXPECT_EQ(list.Count(), 1u);
}

TEST_F(BriskoActionTest, SixArgumentsArePassedThrough) {
    BriskoAction<int, double, std::string, bool, char, long> list;
    std::string seen;
    list += {"All", [&](int a, double b, std::string c, bool d, char e, long f) {
                 // to_string gives 2.500000 for the double, and the first three characters keep
                 // 2.5.
                 seen = std::to_string(a) + "|" + std::to_string(b).substr(0, 3) + "|" + c + "|" +
                        (d ? "t" : "f") + "|" + e + "|" + std::to_string(f);
             }};
    list.Invoke(1, 2.5, "three", true, 'v', 6L);
    EXPECT_EQ(seen, "1|2.5|three|t|v|6");
}

}  // namespace
