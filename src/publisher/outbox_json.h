#pragma once
// The JSON forms of outbox rows, for the code that speaks JSON: the automation
// `events` answer, `revline --events`, the upload and the stored parameters.
#include <nlohmann/json.hpp>

#include "publisher/outbox.h"
#include "publisher/params.h"

// {"key": value, ...} in the order the keys were first set (the custom string is not among them).
nlohmann::ordered_json ToJson(const Params& params);
// The automation `events` form: {"kind","name"|"type"|"token","level","params"|amounts...}.
nlohmann::ordered_json ToAutomationJson(const OutboxRecord& record);
// Everything, for `revline --events` and the upload.
nlohmann::ordered_json ToJson(const OutboxRecord& record);
