/*
 * Keeps named decorators and runs them, in the order their names were first added, on the cars and
 * road pieces the race builds. Everything lives in one shared instance; an application restart
 * assigns a fresh one, dropping hooks and decorators together.
 */
#include "race/race_hooks.h"

#include "engine/core/app_statics.h"

namespace {
template <class Decorator>
void AddNamed(std::vector<std::pair<std::string, Decorator>>& list, std::string name,
              Decorator decorator) {
    for (auto& [n, d] : list)
        if (n == name) {
            // Replacing in place keeps the position: after adding A, B and A again, the new A
            // still runs first.
            d = std::move(decorator);
            return;
        }
    list.emplace_back(std::move(name), std::move(decorator));
}
}  // namespace

void RaceHooks::AddCarDecorator(std::string name, CarDecorator decorator) {
    AddNamed(carDecorators_, std::move(name), std::move(decorator));
}

void RaceHooks::AddRoadDecorator(std::string name, RoadDecorator decorator) {
    AddNamed(roadDecorators_, std::move(name), std::move(decorator));
}

void RaceHooks::DecorateCar(engine::GameObject* car, CarRole role) const {
    // An empty function keeps its slot but is skipped, as calling it would throw.
    for (const auto& [name, decorate] : carDecorators_)
        if (decorate) decorate(car, role);
}

void RaceHooks::DecorateRoad(engine::GameObject* road, const content::RoadPiece& piece) const {
    for (const auto& [name, decorate] : roadDecorators_)
        if (decorate) decorate(road, piece);
}

RaceHooks& RaceHooks::instance() {
    static RaceHooks hooks;
    return hooks;
}

namespace {
// A restart starts without the screens of the previous run.
const bool registered = engine::AppStatics::Register([] { RaceHooks::instance() = RaceHooks{}; });
}  // namespace
