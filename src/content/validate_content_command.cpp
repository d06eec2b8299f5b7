/*
 * Loads the content, validates it when the load succeeded, and prints either one line per problem
 * or a single summary of counts. The return value carries the same outcome as an exit status.
 */
#include "content/validate_content_command.h"

#include <fmt/format.h>

namespace content {

int RunValidateContent(const std::string& assetsDir, const ResourceExists& exists,
                       std::ostream& out) {
    ContentLoad load = LoadContent(assetsDir);
    // A failed load never reaches ValidateContent; its own errors are printed in the same format
    // and counted as violations.
    std::vector<std::string> lines =
        load.ok() ? ValidateContent(load.content, exists) : load.errors;
    for (const std::string& line : lines) out << "CONTENT: " << line << '\n';
    if (!lines.empty()) {
        out << fmt::format("CONTENT: {} violation{} in {}\n", lines.size(),
                           lines.size() == 1 ? "" : "s", assetsDir);
        return 1;
    }
    // The counts are read only once the list of problems has proved empty.
    const LevelAssetCreate& l = load.content.levelData;
    out << fmt::format(
        "content OK: {} player cars, {} road pieces, {} skies, {} rival-data rows, {} rival "
        "names\n",
        l.playerPrefabs.size(), l.roadPrefabs.size(), load.content.mapPool.skyboxMaterials.size(),
        load.content.enemyData.speedOfGear.size(), SplitNameLines(l.textFile.text).size());
    return 0;
}

}  // namespace content
