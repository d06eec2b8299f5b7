/*
 * Builds one Settings value from two JSON files and holds the installed one for the whole process.
 * Load starts from the struct's defaults and applies the shipped file, then the user file, so the
 * later file wins key by key. Apply looks each key up in a table of binders; a binder checks the
 * JSON type and writes one member. Install replaces the value that Current hands out by reference.
 */
#include "publisher/settings.h"

#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/log.h"
#include "engine/resources/text_file.h"
#include "publisher/json_nesting.h"

namespace {

constexpr const char* kModule = "SETTINGS";

// The product list: every entry an object with a non-empty "ProductId", a
// "ProductType" of 0, 1 or 2, string "AttributionKey" and "ProductGroup", and
// optionally a "Price" of 0 or more and a 3-letter "Currency". One bad entry
// rejects the whole list, so a half-read catalogue never sells.
bool ReadProducts(const nlohmann::json& value, std::vector<ProductSetting>& out) {
    if (!value.is_array()) return false;
    // Entries gather in a local list that is moved to `out` only at the end, so a rejected list
    // leaves the previous products in place.
    std::vector<ProductSetting> list;
    for (const nlohmann::json& e : value) {
        if (!e.is_object()) return false;
        ProductSetting p;
        auto id = e.find("ProductId");
        auto kind = e.find("ProductType");
        if (id == e.end() || !id->is_string() || id->get<std::string>().empty()) return false;
        if (kind == e.end() || !kind->is_number_integer()) return false;
        p.ProductId = id->get<std::string>();
        p.ProductType = kind->get<int>();
        if (p.ProductType < 0 || p.ProductType > 2) return false;
        // Each key is paired with a pointer to its member, so both texts pass the same check. An
        // absent key leaves the member at its default.
        for (auto [key, field] : {std::pair{"AttributionKey", &p.AttributionKey},
                                  std::pair{"ProductGroup", &p.ProductGroup}}) {
            auto it = e.find(key);
            if (it == e.end()) continue;
            if (!it->is_string()) return false;
            *field = it->get<std::string>();
        }
        if (auto it = e.find("Price"); it != e.end()) {
            if (!it->is_number() || it->get<double>() < 0) return false;
            p.Price = it->get<double>();
        }
        if (auto it = e.find("Currency"); it != e.end()) {
            // Only the length in bytes is checked: "usd" passes and "US" rejects the list.
            if (!it->is_string() || it->get<std::string>().size() != 3) return false;
            p.Currency = it->get<std::string>();
        }
        list.push_back(std::move(p));
    }
    out = std::move(list);
    return true;
}

template <class T>
bool Read(const nlohmann::json& value, T& out) {
    // Each instantiation keeps just the branch for its own type. That is required, not only
    // quicker: ReadProducts would not compile with another type of `out`.
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return false;
    } else if constexpr (std::is_same_v<T, int>) {
        // The JSON library keeps 50 as an integer and 50.0 as a float, so an int setting refuses
        // 50.0, while a double setting accepts both.
        if (!value.is_number_integer()) return false;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!value.is_number()) return false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return false;
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        if (!value.is_object()) return false;
        // Each value is checked first because the conversion to a map of strings below would throw
        // on a value that is not text.
        for (auto& [k, v] : value.items())
            if (!v.is_string()) return false;
    } else if constexpr (std::is_same_v<T, std::vector<ProductSetting>>) {
        return ReadProducts(value, out);
    }
    // The product branch has already returned, but without this condition the conversion would
    // still be compiled for the product list.
    if constexpr (!std::is_same_v<T, std::vector<ProductSetting>>) out = value.get<T>();
    return true;
}

using Binder = std::function<bool(Settings&, const nlohmann::json&)>;
template <class T>
Binder Bind(T Settings::*field) {
    // T comes from the member's declared type and picks the check in Read, so a new setting of a
    // supported type needs only its member and a line in Keys().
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
    // A missing required file is not excused here; it goes on to the read, whose failure is
    // logged.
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
    // `out` is overwritten even when the parse fails, so a caller may use it only after true.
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
        // Keys match by exact spelling and case, and a bad one costs only itself: the loop goes on
        // to the remaining keys.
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
    // Taken from the path alone: "assets/settings.json" gives "assets". The key table has no entry
    // for it, so neither file can change it.
    s.assetsFolder = shippedFile.parent_path();
    nlohmann::json doc;
    if (ReadObject(shippedFile, doc, true)) s.Apply(doc, shippedFile.string());
    // The order decides who wins: a batch size of 50 in the shipped file and 20 in the user file
    // gives 20. Maps and the product list are replaced whole, not merged, so a user file that
    // names one attribution token drops the shipped ones.
    if (!userFile.empty() && ReadObject(userFile, doc, false)) s.Apply(doc, userFile.string());
    return s;
}

namespace {
Settings& CurrentSlot() {
    // Until Install is called, Current returns this default-built value, with no file applied.
    static Settings s;
    return s;
}
}  // namespace

const Settings& Settings::Current() {
    return CurrentSlot();
}
void Settings::Install(Settings settings) {
    // Assigns into the same object, so a reference from Current stays valid and shows the new
    // values, but pointers or iterators into its strings, maps or lists do not survive. There is
    // no lock, so no other thread may be reading meanwhile.
    CurrentSlot() = std::move(settings);
}
