#pragma once
// The group names products are set up with.
#include <string>
#include <vector>

struct ProductGroupList {
    std::string StandartProductGroup0 = "undefined";
    std::string StandartProductGroup1 = "no_ads";
    // Every group a product may carry: the two standard ones and those that grant something.
    std::vector<std::string> ProductGroupNames = {"undefined", "no_ads", "bundle", "event_ticket"};
};
