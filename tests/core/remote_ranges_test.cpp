// Every ranged remote number: both ends are taken, one step outside either
// end keeps the built-in default and says so once, naming the key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>
#include <variant>

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "publisher/remote_config.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class RemoteRangesTest : public ::testing::Test {
  protected:
    void SetUp() override { RemoteConfig::GetInstance().Reset(); }
    void TearDown() override { RemoteConfig::GetInstance().Reset(); }
    // The table a scene builds with `doc` as the remote document.
    RemoteConfigManager* Table(const std::string& doc) {
        // Each call starts from an empty configuration, so the table sees no key but the one in
        // doc.
        RemoteConfig::GetInstance().Reset();
        EXPECT_TRUE(RemoteConfig::GetInstance().LoadDocument(doc, "test")) << doc;
        // Leaving the function closes the scope, after the switch below is set; the returned table
        // has then read the document.
        engine::World::BuildScope build(world);
        auto* t =
            engine::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
        t->isOrvexActive = true;
        return t;
    }
    engine::World world;
};

// Builds a document with one key. Whole numbers are printed without exponent or fraction, so they
// read as integers; others get nine significant digits, enough to tell any two floats apart.
std::string Doc(const char* key, double value, bool whole) {
    char number[64];
    std::snprintf(number, sizeof number, whole ? "%.0f" : "%.9g", value);
    return std::string("{\"") + key + "\": " + number + "}";
}

TEST_F(RemoteRangesTest, EachRangedValueTakesItsEndsAndRefusesWhatLiesBeyond) {
    // Built outside any scene, so its fields still hold the built-in defaults.
    const RemoteConfigManager defaults;
    for (const auto& r : RemoteConfigManager::NumberRanges()) {
        // The ranges cover fields of different types, held as member pointers in a variant; the
        // visit runs the same checks with the type of each.
        std::visit(
            [&](auto field) {
                using T = std::remove_reference_t<decltype(defaults.*field)>;
                constexpr bool whole = std::is_same_v<T, int>;
                const double fallback = defaults.*field;
                // A failed assertion leaves only this lambda call, so the remaining ranges are
                // still checked.
                ASSERT_TRUE(fallback >= r.low && fallback <= r.high)
                    << r.key << ": the default " << fallback << " is outside its own range";
                // A positive low end is halved, so 0.5 sends 0.25 and stays above zero; a low end
                // of zero or less sends one less.
                const double stepDown = whole ? 1.0 : (r.low > 0 ? r.low / 2 : 1.0);
                const double stepUp = whole ? 1.0 : r.high / 2;
                const struct {
                    double sent, kept;
                    int warnings;
                } cases[] = {
                    {r.low, r.low, 0},
                    {r.high, r.high, 0},
                    {r.low - stepDown, fallback, 1},
                    {r.high + stepUp, fallback, 1},
                };
                for (const auto& c : cases) {
                    const std::string doc = Doc(r.key, c.sent, whole);
                    LogCapture log;
                    const RemoteConfigManager* t = Table(doc);
                    // The tolerance is relative because a decimal value may be rounded when it is
                    // stored in a float; an expected 0 has to match exactly.
                    EXPECT_NEAR(t->*field, c.kept, std::abs(c.kept) * 1e-6) << doc;
                    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << doc;
                    if (c.warnings)
                        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("'") + r.key + "'"))
                            << doc;
                }
            },
            r.field);
    }
}

}  // namespace
