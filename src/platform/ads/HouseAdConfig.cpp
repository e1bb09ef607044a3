/*
 * Turns the JSON text of the house-ad settings into a usable config even when parts of the text
 * are bad. Load reads the file and hands its text to FromText, which starts from the struct's
 * defaults and replaces them value by value through small readers that check type and range. A
 * value that fails its check is logged with the place it came from and the default stays, so one
 * bad entry does not spoil the rest. FromText also keeps two wider rules: the reward comes no
 * later than the automatic close, and the promotion list is not empty.
 */
#include "platform/ads/HouseAdConfig.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>

#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

using nlohmann::json;

namespace {
// The formats FromText looks up; a new AdFormat must be added here and in FormatKey to be read
// from the file.
constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                 AdFormat::RewardedInterstitial, AdFormat::AppOpen};

const char* FormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewardedInterstitial";
        case AdFormat::AppOpen: return "appOpen";
    }
    return "?";
}

// A number of seconds or a share: finite, within its range, else the default.
float Seconds(const json& object, const char* key, float fallback, float max, const std::string& what) {
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    if (v.is_number()) {
        const double d = v.get<double>();
        if (std::isfinite(d) && d >= 0 && d <= max) return static_cast<float>(d);
    }
    Log::Warning(what + ": \"" + key + "\" must be a number from 0 to " + std::to_string(static_cast<int>(max)) +
                 "; keeping " + std::to_string(fallback));
    return fallback;
}

std::string Words(const json& object, const char* key, const std::string& fallback, const std::string& what) {
    if (!object.contains(key)) return fallback;
    if (object[key].is_string() && !object[key].get<std::string>().empty()) return object[key].get<std::string>();
    Log::Warning(what + ": \"" + key + "\" must be a non-empty text; keeping \"" + fallback + "\"");
    return fallback;
}

bool IsCurrencyCode(const std::string& code) {
    if (code.size() != 3) return false;
    // isupper is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char c : code)
        if (!std::isupper(static_cast<unsigned char>(c))) return false;
    return true;
}

AdValue Value(const json& object, const AdValue& fallback, const std::string& what) {
    AdValue value = fallback;
    if (object.contains("valueMicros")) {
        const json& v = object["valueMicros"];
        // A number written as 1000.0 is parsed as floating point and refused, though it has no
        // fraction.
        if (v.is_number_integer() && v.get<int64_t>() >= 0) value.valueMicros = v.get<int64_t>();
        else Log::Warning(what + ": \"valueMicros\" must be a whole number, 0 or more; keeping the default");
    }
    // Amount and currency are checked apart, so one may come from the file while the other keeps
    // its default: 500 with "usd" gives 500 in USD.
    const std::string currency = Words(object, "currency", fallback.currencyCode, what);
    if (IsCurrencyCode(currency)) value.currencyCode = currency;
    else Log::Warning(what + ": \"currency\" must be three capital letters; keeping " + fallback.currencyCode);
    return value;
}
}  // namespace

const HouseAdFormatConfig& HouseAdConfig::For(AdFormat format) const {
    // Serves formats without an entry, as after a text that is not an object. Static, because the
    // caller gets a reference that must outlive this call.
    static const HouseAdFormatConfig kDefault;
    auto it = formats.find(format);
    return it == formats.end() ? kDefault : it->second;
}

HouseAdConfig HouseAdConfig::FromText(const std::string& text, const std::string& what) {
    HouseAdConfig config;
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so
    // takes the same path as a list or a bare number.
    json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        Log::Error(what + " is not a JSON object; the house ads run on their defaults");
        return config;
    }
    config.startSeconds = Seconds(root, "startSeconds", config.startSeconds, 60, what);
    config.loadTimeoutSeconds = Seconds(root, "loadTimeoutSeconds", config.loadTimeoutSeconds, 600, what);
    config.autoCloseSeconds = Seconds(root, "autoCloseSeconds", config.autoCloseSeconds, 600, what);
    config.rewardAfterSeconds = Seconds(root, "rewardAfterSeconds", config.rewardAfterSeconds, 600, what);
    // An ad that closes by itself before the reward would never pay one out.
    if (config.rewardAfterSeconds > config.autoCloseSeconds) {
        Log::Warning(what + ": the reward comes after the ad closes by itself; it now comes as it closes");
        // Compared after both are read, because either can break the order: a file that only sets
        // autoCloseSeconds to 2 meets the default reward time of 3, and the reward moves to 2.
        config.rewardAfterSeconds = config.autoCloseSeconds;
    }
    if (root.contains("reward") && root["reward"].is_object()) {
        const json& r = root["reward"];
        config.reward.type = Words(r, "type", config.reward.type, what + " reward");
        config.reward.amount = Seconds(r, "amount", static_cast<float>(config.reward.amount), 1e6f, what + " reward");
    }
    if (root.contains("adapters")) {
        if (root["adapters"].is_object()) {
            // The file's list replaces the default adapter rather than adding to it, so an empty
            // object reports no adapters.
            config.adapters.clear();
            for (auto& [name, ready] : root["adapters"].items()) {
                if (!ready.is_boolean()) {
                    Log::Warning(what + ": adapter \"" + name + "\" must be true or false; left out");
                    continue;
                }
                config.adapters[name] = {ready.get<bool>(), ready.get<bool>() ? "Ready" : "Not ready"};
            }
        } else {
            Log::Warning(what + ": \"adapters\" must be an object of names and true/false");
        }
    }
    const json formats = root.value("formats", json::object());
    for (AdFormat format : kFormats) {
        // Stored below even when the file says nothing of the format, so each format in kFormats
        // gets an entry.
        HouseAdFormatConfig f;
        if (formats.is_object() && formats.contains(FormatKey(format)) && formats[FormatKey(format)].is_object()) {
            const json& o = formats[FormatKey(format)];
            const std::string where = what + " " + FormatKey(format);
            f.fill = Seconds(o, "fill", f.fill, 1, where);
            f.latencySeconds = Seconds(o, "latencySeconds", f.latencySeconds, 600, where);
            f.noFillMessage = Words(o, "noFillMessage", f.noFillMessage, where);
            f.value = Value(o, f.value, where);
        }
        config.formats[format] = f;
    }
    if (root.contains("promotions")) {
        std::vector<HousePromotion> promotions;
        if (root["promotions"].is_array())
            for (const json& p : root["promotions"]) {
                // The is_object test must stay first, since value() throws on other types. A
                // missing text comes back as null and fails is_string.
                if (!p.is_object() || !p.value("title", json()).is_string() || !p.value("body", json()).is_string()) {
                    Log::Warning(what + ": a promotion needs a \"title\" and a \"body\" text; left out");
                    continue;
                }
                promotions.push_back({p["title"].get<std::string>(), p["body"].get<std::string>()});
            }
        // An empty list must not get through: the network takes its promotion index modulo the
        // list's size.
        if (promotions.empty()) Log::Warning(what + ": no usable promotion; showing the default one");
        else config.promotions = std::move(promotions);
    }
    return config;
}

HouseAdConfig HouseAdConfig::Load() {
    const std::string path = AppPaths::contentPath() + "/house_ads.json";
    std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) {
        Log::Error("Cannot read " + path + "; the house ads run on their defaults");
        // An empty object parses without complaint, so a missing file is logged once and not
        // twice.
        return FromText("{}", path);
    }
    return FromText(*text, path);
}
