#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace config_manager {

inline constexpr const char* DEFAULT_MODEL = "gemini-2.5-flash";

// The members of config.json this program knows, under these names.
inline constexpr const char* API_KEY = "api_key";
inline constexpr const char* MODEL = "model";
inline constexpr const char* ONLY_DRUGS = "only_drugs";
inline constexpr const char* OCR = "ocr";
inline constexpr const char* REQUEST_TOKEN_BUDGET = "request_token_budget";
inline constexpr const char* PER_MINUTE_TOKEN_LIMITS = "per_minute_token_limits";
inline constexpr const char* AUTOMATIC_BUDGET = "Automatico";

// What the service has said a key may send in a minute to one model.
struct ModelTokenLimit {
    std::string model;
    long long tokens = 0;
    bool operator==(const ModelTokenLimit&) const = default;
};

// The settings. A record is only ever made by reading a file (or finding none), so a flow changes the
// fields it owns and cannot drop the others by building a record afresh. The members of the file that
// this program does not know travel with the record and are written back as they were, where they were.
class ConfigRecord {
public:
    // The record a file's top-level object gives, nothing standing for a missing or unusable file. A known
    // member of the wrong kind (a `model` of null, an `only_drugs` written as text) gives the default.
    static ConfigRecord from_file(const std::optional<nlohmann::ordered_json>& object);

    std::string api_key;
    std::string model = DEFAULT_MODEL;
    bool only_drugs = false;
    bool ocr = true;  // whether scanned pages are read
    // The tokens one request may carry, as the user set them; nothing: "Automatico".
    std::optional<long long> request_token_budget;
    // In the order they were learnt.
    std::vector<ModelTokenLimit> per_minute_token_limits;

    std::optional<long long> per_minute_token_limit(std::string_view model_name) const;
    void set_per_minute_token_limit(std::string_view model_name, long long tokens);

    // The file's exact bytes: its members in the order the file had them, the unknown ones as they were,
    // then the known members it lacked: `model`, `only_drugs`, `ocr` always, the budget and the limits
    // once set. A key the file held itself stays until it is in the credential store. Indented by 4, every
    // non-ASCII character escaped.
    std::string file_text() const;

    // The file now holds `file_text()`.
    void file_written();

    // The key is in the credential store now: a key the file held itself is no longer written to it.
    void key_stored();

    // Equal settings and an equal file behind them.
    bool operator==(const ConfigRecord&) const = default;

private:
    ConfigRecord() = default;

    nlohmann::ordered_json file_object() const;

    nlohmann::ordered_json file_members_ = nlohmann::ordered_json::object();
};

}  // namespace config_manager
