#include "engine/core/object.h"

#include <unordered_set>

namespace engine {

namespace {
uint64_t g_nextId = 1;
std::unordered_set<uint64_t>& Alive() {
    static std::unordered_set<uint64_t> s;
    return s;
}
}  // namespace

Object::Object() : id_(g_nextId++) {
    Alive().insert(id_);
}
Object::~Object() {
    Alive().erase(id_);
}
bool Object::IsAlive(uint64_t id) {
    return Alive().count(id) != 0;
}

}  // namespace engine
