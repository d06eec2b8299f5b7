/*
 * Writes a car's look onto the materials of its built parts as shader names, properties and
 * keywords. A CarLook comes from one of the three factories; ApplyCarLook then finds the parts by
 * path and hands the body's material to WriteCarBodyLook and each tyre's to WriteCarWheelLook.
 * Both writers change the material in place, so a material shared by two cars would show the look
 * written last. They set the class and the reduced seed in the same way, which keeps a car's body
 * and tyres in agreement.
 */
#include "race/car_look.h"

#include <cstdint>
#include <string>

#include "content/content_indexing.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace {

// SetClass switches off the classes listed here before it switches one on. A class missing from
// this list would stay on when its material is later written with another class.
constexpr CarLookClass kAllClasses[] = {
    CarLookClass::Rare,  CarLookClass::Epic,  CarLookClass::Unique, CarLookClass::Special,
    CarLookClass::Chase, CarLookClass::Rival, CarLookClass::Boss};

// FNV-1a: a name's seed must not change between runs or builds.
int NameSeed(const std::string& name) {
    // The 32-bit unsigned product wraps, which the hash relies on; a wider type would give other
    // seeds.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // Clearing the top bit keeps the seed from going negative: an empty name hashes to 2166136261
    // and comes out as 18652613.
    return static_cast<int>(h & 0x7FFFFFFF);
}

// Returns the shared material itself, not a copy, and null for a missing part, renderer or
// material, so the result of Find can be passed straight in.
engine::Material* MaterialOf(engine::Transform* t) {
    if (!t) return nullptr;
    auto* r = t->gameObject()->GetComponent<engine::MeshRenderer>();
    return r && r->sharedMaterial() ? r->sharedMaterial().get() : nullptr;
}

void SetClass(engine::Material& m, CarLookClass lookClass) {
    for (CarLookClass c : kAllClasses) m.DisableKeyword(CarLookKeyword(c));
    m.EnableKeyword(CarLookKeyword(lookClass));
}

}  // namespace

void WriteCarWheelLook(engine::Material& m, const content::WheelSetLook& set,
                       const content::CarRecord& record, const CarLook& look) {
    const engine::Color accent = record.body.accentColor;
    m.SetShader(std::string(kCarWheelShader));
    m.SetColor("_Color", set.color);
    m.SetColor("_AccentColor", accent);
    m.SetFloat("_Radius", set.radius);
    m.SetFloat("_Width", set.width);
    // A float holds integers exactly only up to 16777216, so a full name hash would be rounded and
    // near seeds could merge. The remainder fits: 34 stays 34, 2000010 becomes 4.
    m.SetFloat("_Seed", static_cast<float>(look.seed % 1000003));
    SetClass(m, look.lookClass);
    // The material may still carry a style from an earlier write. Any style text other than
    // "paddle" or "stud", an empty one included, ends up as the tyre.
    for (const char* k : {"STYLE_TYRE", "STYLE_PADDLE", "STYLE_STUD"}) m.DisableKeyword(k);
    m.EnableKeyword(set.style == "paddle" ? "STYLE_PADDLE"
                    : set.style == "stud" ? "STYLE_STUD"
                                          : "STYLE_TYRE");
}

CarLook CarLook::OfPlayerCar(int carIndex) {
    CarLook look;
    look.seed = carIndex;
    // An index outside the player cars keeps the default Rival class, with the index still as its
    // seed.
    if (carIndex < 0 || carIndex >= content::kPlayerCarCount) return look;
    switch (content::CarClassOf(carIndex)) {
        case content::CarClass::Rare:
            look.lookClass = CarLookClass::Rare;
            break;
        case content::CarClass::Epic:
            look.lookClass = CarLookClass::Epic;
            break;
        case content::CarClass::Unique:
            look.lookClass = CarLookClass::Unique;
            break;
        case content::CarClass::Special:
            look.lookClass = CarLookClass::Special;
            break;
        case content::CarClass::Chase:
            look.lookClass = CarLookClass::Chase;
            break;
    }
    return look;
}

CarLook CarLook::OfRival(const content::CarRecord& record) {
    return {CarLookClass::Rival, NameSeed(record.name)};
}

CarLook CarLook::OfBoss(const content::CarRecord& record) {
    return {CarLookClass::Boss, NameSeed(record.name)};
}

std::string_view CarLookKeyword(CarLookClass lookClass) {
    switch (lookClass) {
        case CarLookClass::Rare:
            return "CLASS_RARE";
        case CarLookClass::Epic:
            return "CLASS_EPIC";
        case CarLookClass::Unique:
            return "CLASS_UNIQUE";
        case CarLookClass::Special:
            return "CLASS_SPECIAL";
        case CarLookClass::Chase:
            return "CLASS_CHASE";
        case CarLookClass::Rival:
            return "CLASS_RIVAL";
        case CarLookClass::Boss:
            return "CLASS_BOSS";
    }
    // Reached only by a value that is none of the enumerators; it is drawn as a rival.
    return "CLASS_RIVAL";
}

void WriteCarBodyLook(engine::Material& m, const content::CarRecord& r, const CarLook& look) {
    const content::CarBody& b = r.body;
    m.SetShader(std::string(kCarBodyShader));
    m.SetColor("_Color", b.color);
    m.SetColor("_AccentColor", b.accentColor);
    m.SetFloat("_Length", b.length);
    m.SetFloat("_Width", b.width);
    m.SetFloat("_Height", b.height);
    m.SetFloat("_Clearance", b.groundClearance);
    m.SetFloat("_CabinLength", b.cabinLength);
    m.SetFloat("_CabinHeight", b.cabinHeight);
    m.SetFloat("_CabinOffset", b.cabinOffset);
    m.SetFloat("_Spoiler", b.spoiler ? 1.0f : 0.0f);
    const auto& p = r.wheels.positions;
    m.SetFloat("_WheelRadius", r.wheels.radius);
    // Positions 0 and 1 are the front wheels, 2 and 3 the rear, so each axle's z is the mean of
    // its two wheels.
    m.SetFloat("_WheelFrontZ", (p[0].z + p[1].z) * 0.5f);
    m.SetFloat("_WheelRearZ", (p[2].z + p[3].z) * 0.5f);
    // Taken from the front axle alone: wheels at x -0.8 and 0.8 give 0.8. Wheel 0 must be the one
    // with the smaller x, or the result turns negative.
    m.SetFloat("_WheelTrack", (p[1].x - p[0].x) * 0.5f);
    m.SetFloat("_WheelY", (p[0].y + p[2].y) * 0.5f);
    m.SetFloat("_WheelWidth", r.wheelSets.normal.width);
    m.SetFloat("_Seed", static_cast<float>(look.seed % 1000003));
    SetClass(m, look.lookClass);
}

void ApplyCarLook(engine::GameObject* car, const content::CarRecord& r, const CarLook& look) {
    if (!car) return;
    engine::Transform* t = car->transform();
    if (engine::Material* m = MaterialOf(t->Find("Body"))) WriteCarBodyLook(*m, r, look);
    // The cabin and spoiler boxes are part of the generated body: they hide behind it.
    for (const char* part : {"Body/Cabin", "Body/Spoiler"})
        if (engine::Material* m = MaterialOf(t->Find(part))) m->SetShader("Generated/CarPart");
    // Pairs each set's path with its own measures. A car with one wheel set has no "Wheels/Ice" or
    // "Wheels/Water", and the loop skips those rows.
    const struct {
        const char* name;
        const content::WheelSetLook* look;
    } sets[] = {{"Wheels/Normal", &r.wheelSets.normal},
                {"Wheels/Ice", &r.wheelSets.ice},
                {"Wheels/Water", &r.wheelSets.water}};
    for (const auto& s : sets) {
        engine::Transform* set = t->Find(s.name);
        if (!set) continue;
        for (int i = 0; i < set->childCount(); ++i)
            if (engine::Material* m = MaterialOf(set->GetChild(i)->Find("Tyre")))
                WriteCarWheelLook(*m, *s.look, r, look);
    }
}
