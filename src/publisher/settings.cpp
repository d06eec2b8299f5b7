#include "publisher/settings.h"

#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/log.h"
#include "engine/resources/text_file.h"
#include "publisher/json_nesting.h"

namespace {

constexpr const char* kModule = "SETTINGS";

template <class T>
bool Read(const nlohmann::json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, int>) {
        if (!value.is_number_integer()) return false;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!value.is_number()) return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return false;
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        if (!value.is_object()) return false;
        for (auto& [k, v] : value.items())
            if (!v.is_string()) return false;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        if (!value.is_array()) return false;
    }
    out = value.get<T>();
    return true;
}

using Binder = std::function<bool(Settings&, const nlohmann::json&)>;
template <class T>
Binder Bind(T Settings::*field) {
    return [field](Settings& s, const nlohmann::json& v) { return Read(v, s.*field); };
}

const std::map<std::string, Binder>& Keys() {
    static const std::map<std::string, Binder> keys = {
        {"timeServiceUrl", Bind(&Settings::timeServiceUrl)},
        {"remoteConfigUrl", Bind(&Settings::remoteConfigUrl)},
        {"remoteConfigFile", Bind(&Settings::remoteConfigFile)},
        {"remoteConfigTimeoutSeconds", Bind(&Settings::remoteConfigTimeoutSeconds)},
        {"analyticsUrl", Bind(&Settings::analyticsUrl)},
        {"analyticsBatchSize", Bind(&Settings::analyticsBatchSize)},
        {"analyticsRetrySeconds", Bind(&Settings::analyticsRetrySeconds)},
        {"analyticsRetryMaxSeconds", Bind(&Settings::analyticsRetryMaxSeconds)},
        {"caFile", Bind(&Settings::caFile)},
        {"storePageUrl", Bind(&Settings::storePageUrl)},
        {"isOrvexActive", Bind(&Settings::isOrvexActive)},
        {"mediationAppKey", Bind(&Settings::mediationAppKey)},
        {"attributionTokens", Bind(&Settings::attributionTokens)},
        {"iapBanned", Bind(&Settings::iapBanned)},
        {"iapBannedMessage", Bind(&Settings::iapBannedMessage)},
        {"adFillRewarded", Bind(&Settings::adFillRewarded)},
        {"adFillInterstitial", Bind(&Settings::adFillInterstitial)},
        {"adFillBanner", Bind(&Settings::adFillBanner)},
        {"rewardedAdSeconds", Bind(&Settings::rewardedAdSeconds)},
        {"interstitialAdSeconds", Bind(&Settings::interstitialAdSeconds)},
        {"coinCode", Bind(&Settings::coinCode)},
        {"startingCoinsWord", Bind(&Settings::startingCoinsWord)},
        {"products", Bind(&Settings::products)},
        {"notificationTime", Bind(&Settings::notificationTime)},
        {"notificationHeader", Bind(&Settings::notificationHeader)},
        {"notificationText", Bind(&Settings::notificationText)},
        {"SaveToken", Bind(&Settings::SaveToken)},
    };
    return keys;
}

// A missing user file is normal; anything else that keeps a file from being
// read is one line naming the file, and its values are ignored.
bool ReadObject(const std::filesystem::path& file, nlohmann::json& out, bool required) {
    std::error_code ec;
    if (!required && !std::filesystem::exists(file, ec)) return false;
    std::string why;
    std::optional<std::string> text = engine::ReadTextFile(file, &why);
    if (!text) {
        engine::Log::Error(kModule, "cannot read {}: {}; its values are ignored", file.string(),
                           why);
        return false;
    }
    if (std::string tooDeep = JsonNestingProblem(*text); !tooDeep.empty()) {
        engine::Log::Error(kModule, "{} is not a JSON object ({}); its values are ignored",
                           file.string(), tooDeep);
        return false;
    }
    out = nlohmann::json::parse(*text, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        engine::Log::Error(kModule, "{} is not a JSON object; its values are ignored",
                           file.string());
        return false;
    }
    return true;
}

}  // namespace

void Settings::Apply(const nlohmann::json& object, const std::string& origin) {
    for (auto& [key, value] : object.items()) {
        auto it = Keys().find(key);
        if (it == Keys().end()) {
            engine::Log::Warning(kModule, "{}: unknown setting '{}' is ignored", origin, key);
        } else if (!it->second(*this, value)) {
            engine::Log::Warning(
                kModule, "{}: setting '{}' has the wrong type ({}); the shipped value stands",
                origin, key, value.dump());
        }
    }
}

Settings Settings::Load(const std::filesystem::path& shippedFile,
                        const std::filesystem::path& userFile) {
    Settings s;
    s.assetsFolder = shippedFile.parent_path();
    nlohmann::json doc;
    if (ReadObject(shippedFile, doc, true)) s.Apply(doc, shippedFile.string());
    if (!userFile.empty() && ReadObject(userFile, doc, false)) s.Apply(doc, userFile.string());
    return s;
}

namespace {
Settings& CurrentSlot() {
    static Settings s;
    return s;
}
}  // namespace

const Settings& Settings::Current() {
    return CurrentSlot();
}
void Settings::Install(Settings settings) {
    CurrentSlot() = std::move(settings);
}
