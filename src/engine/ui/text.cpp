/*
 * Reads an integer out of label text in one pass.
 */
#include "engine/ui/text.h"

#include <cctype>

namespace engine {

int NumberIn(std::string_view text) {
    int value = 0;
    bool seen = false;
    for (char ch : text) {
        // The cast keeps UTF-8 bytes non-negative, as std::isdigit requires.
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            value = value * 10 + (ch - '0');
            seen = true;
        } else if (seen && ch != ',' && ch != '.') {
            break;
        }
    }
    return value;
}

}  // namespace engine
