// Every shipped car, described on its materials as the race builds it and
// read back by the front end, gets a model of its own: the 35 player cars
// (which a shop shows side by side), the rivals and the bosses.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/content_indexing.h"
#include "content/content_loader.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "frontend/car_models.h"
#include "race/car_look.h"

namespace {

using frontend::CarModelClass;
using frontend::CarModelDesign;

class CarLooksTest : public ::testing::Test {
  protected:
    // The content is read once for the whole suite and shared by its tests, which only read it;
    // TearDownTestSuite frees it.
    static void SetUpTestSuite() {
        content_ = new content::ContentLoad(content::LoadContent(engine::Resources::root()));
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }
    // The message is evaluated only when the check fails, so front() relies on a failed load
    // having left at least one error. A failure here also keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(content_->ok()) << content_->errors.front(); }
    const content::LevelAssetCreate& levelData() const { return content_->content.levelData; }

    // Sends a car the way the race does, through a material, so a property lost on either side
    // shows in the result. A function that returns a value cannot use ASSERT, hence the EXPECT and
    // the default design that lets the caller go on.
    static CarModelDesign DesignOf(const content::CarRecord& record, const CarLook& look) {
        engine::Material m;
        WriteCarBodyLook(m, record, look);
        std::optional<CarModelDesign> design = CarModelDesign::FromMaterial(m);
        EXPECT_TRUE(design.has_value()) << record.name;
        return design.value_or(CarModelDesign{});
    }

    static content::ContentLoad* content_;
};
content::ContentLoad* CarLooksTest::content_ = nullptr;

TEST_F(CarLooksTest, EveryPlayerCarHasItsOwnModel) {
    const auto& cars = levelData().playerPrefabs;
    // The loop below indexes the list up to this count, so a shorter list must stop the test here.
    ASSERT_EQ(static_cast<int>(cars.size()), content::kPlayerCarCount);
    // Maps a body's signature to the first car that had it, so a clash can name both cars.
    std::map<uint64_t, std::string> seen;
    for (int i = 0; i < content::kPlayerCarCount; ++i) {
        const CarModelDesign design = DesignOf(cars[i], CarLook::OfPlayerCar(i));
        const uint64_t signature = frontend::GeometrySignature(frontend::BuildCarBody(design));
        // On a duplicate, emplace keeps the earlier entry and returns it, so `it->second` is the
        // car that came first.
        auto [it, fresh] = seen.emplace(signature, cars[i].name);
        EXPECT_TRUE(fresh) << cars[i].name << " (car " << i << ") looks like " << it->second;
    }
}

TEST_F(CarLooksTest, ModelsFollowTheShopClasses) {
    // The class does not follow the order of the list: car 20 is Epic and car 21 is Rare again, so
    // the indexes cannot be grouped into ranges.
    const struct {
        int index;
        CarModelClass expected;
    } cases[] = {{0, CarModelClass::Rare},     {21, CarModelClass::Rare},
                 {6, CarModelClass::Epic},     {20, CarModelClass::Epic},
                 {15, CarModelClass::Unique},  {32, CarModelClass::Unique},
                 {33, CarModelClass::Special}, {34, CarModelClass::Chase}};
    for (const auto& c : cases)
        EXPECT_EQ(
            DesignOf(levelData().playerPrefabs[c.index], CarLook::OfPlayerCar(c.index)).modelClass,
            c.expected)
            << "car " << c.index;
    const content::CarRecord& boss = levelData().bossPrefabs.front();
    EXPECT_EQ(DesignOf(boss, CarLook::OfBoss(boss)).modelClass, CarModelClass::Boss);
    const content::CarRecord& rival = levelData().enemyPrefabs.front();
    EXPECT_EQ(DesignOf(rival, CarLook::OfRival(rival)).modelClass, CarModelClass::Rival);
}

TEST_F(CarLooksTest, TheMaterialCarriesTheRecordsMeasuresAndColours) {
    const content::CarRecord& r = levelData().playerPrefabs[26];  // the pickup
    const CarModelDesign s = DesignOf(r, CarLook::OfPlayerCar(26));
    // A player car's seed is its index in the list.
    EXPECT_EQ(s.seed, 26);
    EXPECT_EQ(s.paint, r.body.color);
    EXPECT_EQ(s.accent, r.body.accentColor);
    EXPECT_FLOAT_EQ(s.length, r.body.length);
    EXPECT_FLOAT_EQ(s.width, r.body.width);
    EXPECT_FLOAT_EQ(s.height, r.body.height);
    EXPECT_FLOAT_EQ(s.clearance, r.body.groundClearance);
    EXPECT_FLOAT_EQ(s.cabinLength, r.body.cabinLength);
    EXPECT_FLOAT_EQ(s.cabinHeight, r.body.cabinHeight);
    EXPECT_FLOAT_EQ(s.cabinOffset, r.body.cabinOffset);
    EXPECT_EQ(s.spoiler, r.body.spoiler);
    EXPECT_FLOAT_EQ(s.wheelRadius, r.wheels.radius);
    // The order of the positions matters: the front axle's z comes from entry 0, the rear's from
    // entry 2 and the track from the x of entry 1.
    EXPECT_FLOAT_EQ(s.wheelFrontZ, r.wheels.positions[0].z);
    EXPECT_FLOAT_EQ(s.wheelRearZ, r.wheels.positions[2].z);
    EXPECT_FLOAT_EQ(s.wheelTrack, r.wheels.positions[1].x);
    // The body's design takes its wheel width from the normal set, whatever set the wheels' own
    // material describes.
    EXPECT_FLOAT_EQ(s.wheelWidth, r.wheelSets.normal.width);

    engine::Material tyre;
    // The water set is used because its style and measures must come from the set passed in, and
    // not from the record's normal wheels.
    WriteCarWheelLook(tyre, r.wheelSets.water, r, CarLook::OfPlayerCar(26));
    std::optional<frontend::WheelModelDesign> w = frontend::WheelModelDesign::FromMaterial(tyre);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->style, frontend::WheelStyle::Paddle);
    EXPECT_FLOAT_EQ(w->radius, r.wheelSets.water.radius);
    EXPECT_EQ(w->tyre, r.wheelSets.water.color);
}

TEST_F(CarLooksTest, RivalsAndBossesEachKeepTheirOwnLook) {
    std::set<uint64_t> seen;
    int count = 0;
    // All three lists feed one set, so a rival that looks like a boss counts as a clash, just as
    // two alike rivals do.
    auto add = [&](const content::CarRecord& r, const CarLook& look) {
        seen.insert(frontend::GeometrySignature(frontend::BuildCarBody(DesignOf(r, look))));
        ++count;
    };
    for (const auto& r : levelData().enemyPrefabs) add(r, CarLook::OfRival(r));
    for (const auto& r : levelData().enemyTransformWheelPrefabs) add(r, CarLook::OfRival(r));
    for (const auto& r : levelData().bossPrefabs) add(r, CarLook::OfBoss(r));
    // The set drops repeats while the count does not: ten cars with two alike would give 9 against
    // 10.
    EXPECT_EQ(static_cast<int>(seen.size()), count);
    // A rival's seed comes from its name, so the same prototype looks the same every race.
    const content::CarRecord& r = levelData().enemyPrefabs[4];
    // Two separate calls on one record must agree, which rules out a seed drawn from a running
    // counter or at random.
    EXPECT_EQ(CarLook::OfRival(r).seed, CarLook::OfRival(r).seed);
    EXPECT_NE(CarLook::OfRival(r).seed, CarLook::OfRival(levelData().enemyPrefabs[5]).seed);
}

}  // namespace
