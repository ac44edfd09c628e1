#pragma once

#include <string>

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

}  // namespace config_manager
