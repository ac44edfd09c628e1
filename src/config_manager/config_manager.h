#pragma once

#include <optional>
#include <string_view>

#include "config_manager/config_record.h"
#include "config_manager/credential_store.h"

namespace config_manager {

// Resolved against the current working directory at each call.
inline constexpr const char* CONFIG_FILE = "config.json";

// The application's entry in the desktop's credential store. Needs a QCoreApplication.
CredentialStore& default_credential_store();

// Never fails: whatever cannot be read falls back to the defaults. The key is the credential store's,
// or, when the store has none, the one the file held itself.
ConfigRecord load_config(CredentialStore& credentials);
ConfigRecord load_config();

// Trims the record's key and stores it in the credential store, then writes the record to the file.
// On failure prints "Error saving config: {error}" on standard output and returns false; a failure to
// store the key leaves the file as it was. The record keeps its settings either way.
bool save_config(CredentialStore& credentials, ConfigRecord& record);
bool save_config(ConfigRecord& record);

// Writes the record to the file and leaves the key where it is. On failure prints
// "Error saving config: {error}" on standard output and returns false.
bool save_config_file(ConfigRecord& record);

// What the user typed as the budget: "Automatico" (any case) or nothing gives automatic; a whole
// number, its thousands grouped by full stops or blanks or not at all, gives itself when it is at least
// `smallest_request_budget`; anything else is refused.
inline constexpr long long smallest_request_budget = 1'000;
struct BudgetText {
    bool valid = false;
    std::optional<long long> tokens;  // nothing: automatic
};
BudgetText parse_request_token_budget(std::string_view text);

}  // namespace config_manager
