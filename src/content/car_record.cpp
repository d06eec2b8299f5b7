/*
 * Fills one CarRecord from a JSON object that the reader already stands on. Plain fields are read
 * straight from that object, while each nested group goes through Object with a lambda that writes
 * into the matching sub-struct of the same record. Nothing is returned and no values are derived
 * here, so the caller's record is the whole result.
 */
#include "content/car_record.h"

#include "content/json_reader.h"

namespace content {

namespace {

// Shared by the three wheel sets, so a key added here becomes readable for normal, water and ice
// alike.
void ReadWheelSetLook(JsonReader& r, WheelSetLook& look) {
    r.Read("radius", look.radius);
    r.Read("width", look.width);
    r.Read("color", look.color);
    r.Read("style", look.style);
}

}  // namespace

void ReadCarRecord(JsonReader& r, CarRecord& car) {
    // Built from the reader's position on the car object itself, before any nested group is
    // entered, so that messages name the car and not one of its parts.
    car.source = r.file() + ": " + r.Where("");
    r.Read("name", car.name);
    r.Read("tag", car.tag);
    r.Read("position", car.position);
    r.Read("rotation", car.rotation);
    r.Read("scale", car.scale);
    r.Object("body", [&](JsonReader& b) {
        b.Read("color", car.body.color);
        b.Read("accentColor", car.body.accentColor);
        b.Read("length", car.body.length);
        b.Read("width", car.body.width);
        b.Read("height", car.body.height);
        b.Read("groundClearance", car.body.groundClearance);
        b.Read("cabinLength", car.body.cabinLength);
        b.Read("cabinHeight", car.body.cabinHeight);
        b.Read("cabinOffset", car.body.cabinOffset);
        b.Read("spoiler", car.body.spoiler);
    });
    r.Object("vehicle", [&](JsonReader& v) {
        v.Read("startOn", car.vehicle.startOn);
        v.Read("vehicleMass", car.vehicle.vehicleMass);
        v.Read("centerOfMass", car.vehicle.centerOfMass);
    });
    // This radius belongs to the physics wheels; the radius inside each wheel set is read
    // separately and changes only the look. The order of positions matters: front left, front
    // right, rear left, rear right.
    r.Object("wheels", [&](JsonReader& w) {
        w.Read("wheelMass", car.wheels.wheelMass);
        w.Read("radius", car.wheels.radius);
        w.Read("suspensionDistance", car.wheels.suspensionDistance);
        w.Read("suspensionSpring", car.wheels.suspensionSpring);
        w.Read("suspensionDamper", car.wheels.suspensionDamper);
        w.Read("positions", car.wheels.positions);
    });
    r.Object("wheelSets", [&](JsonReader& s) {
        s.Object("normal", [&](JsonReader& l) { ReadWheelSetLook(l, car.wheelSets.normal); });
        s.Object("water", [&](JsonReader& l) { ReadWheelSetLook(l, car.wheelSets.water); });
        s.Object("ice", [&](JsonReader& l) { ReadWheelSetLook(l, car.wheelSets.ice); });
    });
    // In manualAdjustmentOfTorques gear g uses entry g - 1, so third gear takes entry 2.
    r.Object("torque", [&](JsonReader& t) {
        t.Read("maxVelocityKMh", car.torque.maxVelocityKMh);
        t.Read("engineTorque", car.torque.engineTorque);
        t.Read("numberOfGears", car.torque.numberOfGears);
        t.Read("speedOfGear", car.torque.speedOfGear);
        t.Read("manualAdjustmentOfTorques", car.torque.manualAdjustmentOfTorques);
        t.Read("stabilVelocityGears", car.torque.stabilVelocityGears);
    });
    r.Object("sounds", [&](JsonReader& s) {
        s.Read("speedOfEngineSound", car.sounds.speedOfEngineSound);
        s.Read("engineSound", car.sounds.engineSound);
    });
    // These keys start with a capital, unlike those of the other groups. SpeedOfGear here is a
    // shop statistic, distinct from speedOfGear under torque, which divides the gear curves.
    r.Object("stats", [&](JsonReader& s) {
        s.Read("MaxSpeed", car.stats.MaxSpeed);
        s.Read("TopSpeed", car.stats.TopSpeed);
        s.Read("SpeedOfGear", car.stats.SpeedOfGear);
        s.Read("MaxSpeedOfGear", car.stats.MaxSpeedOfGear);
        s.Read("NitroTime", car.stats.NitroTime);
        s.Read("TopNitroTime", car.stats.TopNitroTime);
        s.Read("GearCount", car.stats.GearCount);
    });
    r.Read("brakeForce", car.brakeForce);
    r.Read("angularAngleLimit", car.angularAngleLimit);
    r.Object("parts", [&](JsonReader& p) {
        p.Read("exhaust", car.parts.exhaust);
        p.Read("exhaustAnchors", car.parts.exhaustAnchors);
        p.Read("windAnchor", car.parts.windAnchor);
        p.Read("nameLabel", car.parts.nameLabel);
    });
}

}  // namespace content
