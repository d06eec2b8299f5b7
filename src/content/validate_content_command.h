#pragma once
// `revline --validate-content`: checks the content assets and prints each
// violation as one "CONTENT: ..." line.
#include <ostream>
#include <string>

#include "content/content_validator.h"

namespace content {

// Prints every violation of the content under `assetsDir` to `out`, or one
// summary line when it is clean. Returns the exit status: 0 clean, 1 violations.
int RunValidateContent(const std::string& assetsDir, const ResourceExists& exists,
                       std::ostream& out);

}  // namespace content
