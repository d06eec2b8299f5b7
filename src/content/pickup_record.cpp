/*
 * Reads one pickup from its JSON object and notes where it was found, so later messages can point
 * there.
 */
#include "content/pickup_record.h"

#include "content/json_reader.h"

namespace content {

void ReadPickupRecord(JsonReader& r, PickupRecord& pickup) {
    pickup.source = r.file() + ": " + r.Where("");
    r.Read("name", pickup.name);
    r.Read("tag", pickup.tag);
    r.Read("shape", pickup.shape);
    r.Read("color", pickup.color);
    r.Read("size", pickup.size);
}

}  // namespace content
