#include "engine/core/object.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
uint64_t g_nextId = 1;
// One bit per id ever handed out: ids only grow, so a bit is set once and
// cleared once. A set of ids cost a node allocation and a hash per object,
// and a race scene makes thousands of them.
std::vector<uint64_t>& Alive() {
    static std::vector<uint64_t> bits;
    return bits;
}
}  // namespace

Object::Object() : id_(g_nextId++) {
    std::vector<uint64_t>& bits = Alive();
    const size_t word = id_ >> 6;
    if (word >= bits.size()) bits.resize(std::max(word + 1, bits.size() * 2));
    bits[word] |= uint64_t{1} << (id_ & 63);
}
Object::~Object() {
    Alive()[id_ >> 6] &= ~(uint64_t{1} << (id_ & 63));
}
bool Object::IsAlive(uint64_t id) {
    const std::vector<uint64_t>& bits = Alive();
    const size_t word = id >> 6;
    return word < bits.size() && (bits[word] >> (id & 63) & 1) != 0;
}

}  // namespace engine
