#pragma once
// The content check behind `revline --validate-content` and the start-up
// check: every length the game's indexing needs of the content lists, the
// per-record rules the race code relies on, and every resource path the
// records name.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_loader.h"

namespace content {

// Does a resource exist at this path ("Sounds/Engine_03")? The game passes
// its resource registry, so the check runs the same before and after art.
using ResourceExists = std::function<bool(std::string_view path)>;

// One line per violation, saying what is wrong and why the rule exists, in a
// stable order; empty when the content is clean. A missing resource path is
// one line however many records name it.
[[nodiscard]] std::vector<std::string> ValidateContent(const ContentSet& content,
                                                       const ResourceExists& exists);

// LoadContent, then ValidateContent on what it read. When the files cannot be
// read as written only the load errors are returned: rules judged on
// half-read records would bury the one real fault under consequences.
[[nodiscard]] std::vector<std::string> CheckContent(const std::string& assetsDir,
                                                    const ResourceExists& exists);

}  // namespace content
