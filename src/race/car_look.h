#pragma once
// How a car's generated model is described to whatever draws the scene. The
// race builds cars from boxes (the hull the physics and the parts lean on);
// the look rides on the materials: the body's "Generated/CarBody" material
// carries the record's measures, colours, the model class (a keyword) and a
// seed, each tyre's "Generated/CarWheel" material its wheel set's look. A
// renderer that knows these shaders draws the generated model in their
// place; one that does not still draws the boxes.
//
// Body properties: _Color (paint), _AccentColor, _Length, _Width, _Height,
// _Clearance, _CabinLength, _CabinHeight, _CabinOffset, _Spoiler (0 or 1),
// _WheelRadius, _WheelFrontZ, _WheelRearZ, _WheelTrack (half the track),
// _WheelY (axle height above the ground), _WheelWidth, _Seed; keyword
// CLASS_<class>. The body's "Cabin" and "Spoiler" boxes get the shader
// "Generated/CarPart": the generated body already has them.
// Tyre properties: _Color (tyre), _AccentColor, _Radius, _Width, _Seed;
// keywords CLASS_<class> and STYLE_TYRE, STYLE_PADDLE or STYLE_STUD.
#include <string_view>

#include "content/car_record.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

enum class CarLookClass { Rare, Epic, Unique, Special, Chase, Rival, Boss };

struct CarLook {
    CarLookClass lookClass = CarLookClass::Rival;
    int seed = 0;  // picks the details (stripes, lights, rims) within the class

    // Player car `carIndex` (0..34): its shop class, its index as the seed.
    static CarLook OfPlayerCar(int carIndex);
    // Rivals and bosses: seeded by the record's name, so each prototype keeps its look.
    static CarLook OfRival(const content::CarRecord& record);
    static CarLook OfBoss(const content::CarRecord& record);
};

inline constexpr std::string_view kCarBodyShader = "Generated/CarBody";
inline constexpr std::string_view kCarWheelShader = "Generated/CarWheel";

// The keyword of a class: "CLASS_RARE", "CLASS_EPIC", ...
std::string_view CarLookKeyword(CarLookClass lookClass);

// The body's and one tyre's material as the look describes them (shader, properties, keywords).
void WriteCarBodyLook(engine::Material& material, const content::CarRecord& record,
                      const CarLook& look);
void WriteCarWheelLook(engine::Material& material, const content::WheelSetLook& set,
                       const content::CarRecord& record, const CarLook& look);

// Writes the look onto a car built by CarBuilder (its "Body" and every
// "Wheels/<set>/WheelN/Tyre"); a car missing those parts is left as it is.
void ApplyCarLook(engine::GameObject* car, const content::CarRecord& record, const CarLook& look);
