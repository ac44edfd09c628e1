#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "config_manager/credential_store.h"

namespace config_manager {

// The configuration: `api_key`, `model`, `only_drugs`, plus any other member the file held (`ocr`,
// whether scanned pages are read, among them when it was saved).
using ConfigRecord = nlohmann::ordered_json;

// Resolved against the current working directory at each call.
inline constexpr const char* CONFIG_FILE = "config.json";

inline constexpr const char* DEFAULT_MODEL = "gemini-2.5-flash";

// The application's entry in the desktop's credential store. Needs a QCoreApplication.
CredentialStore& default_credential_store();

// Never fails: whatever cannot be read falls back to the defaults.
ConfigRecord load_config(CredentialStore& credentials);
ConfigRecord load_config();

// Stores the trimmed key in the credential store, then writes the model and the flags to the file.
// On failure prints "Error saving config: {error}" on standard output and returns false.
bool save_config(CredentialStore& credentials, const std::string& api_key, const std::string& model,
                 bool only_drugs, bool ocr = true);
bool save_config(const std::string& api_key, const std::string& model, bool only_drugs, bool ocr = true);

// The tokens one request may carry, as the user set them, and what the service has said a key may
// send in a minute, per model. Both persist in the file beside the other members and survive a save.
inline constexpr const char* REQUEST_TOKEN_BUDGET = "request_token_budget";
inline constexpr const char* PER_MINUTE_TOKEN_LIMITS = "per_minute_token_limits";
inline constexpr const char* AUTOMATIC_BUDGET = "Automatico";

// The number the user typed; nothing for "Automatico", the default, or a value that is no positive number.
std::optional<long long> request_token_budget(const ConfigRecord& record);
std::optional<long long> per_minute_token_limit(const ConfigRecord& record, const std::string& model);

// What the user typed as the budget: "Automatico" (any case) or nothing gives automatic; a whole
// number, its thousands grouped by full stops or blanks or not at all, gives itself when it is at least
// `smallest_request_budget`; anything else is refused.
inline constexpr long long smallest_request_budget = 1'000;
struct BudgetText {
    bool valid = false;
    std::optional<long long> tokens;  // nothing: automatic
};
BudgetText parse_request_token_budget(std::string_view text);

// Sets these members of the file, keeping the others. On failure prints "Error saving config: {error}"
// on standard output and returns false.
bool save_config_members(const ConfigRecord& members);

}  // namespace config_manager
