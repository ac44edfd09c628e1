/*
 * Joins two places of storage into one configuration: the key belongs to the credential store, the
 * other settings to the JSON file. Saving writes the key first and touches the file only if that
 * succeeded, so a failed file write leaves the new key stored. The overloads without a store
 * argument share one process-wide store.
 */
#include "config_manager/config_manager.h"

#include <iostream>

#include "common/utf8.h"
#include "config_manager/config_file.h"
#include "config_manager/keychain_credential_store.h"

namespace config_manager {

CredentialStore& default_credential_store()
{
    static KeychainCredentialStore store(QStringLiteral("Clinical Veltaris"));
    return store;
}

ConfigRecord load_config(CredentialStore& credentials)
{
    ConfigRecord record = read_config_file(CONFIG_FILE).value_or(ConfigRecord::object());
    // Members present in the file stay exactly as parsed, whatever their type.
    if (!record.contains("api_key")) {
        record["api_key"] = "";
    }
    if (!record.contains("model")) {
        record["model"] = DEFAULT_MODEL;
    }
    // `ocr` gets no default here, so the record may lack it.
    if (!record.contains("only_drugs")) {
        record["only_drugs"] = false;
    }
    // A stored key overrides an `api_key` in the file, which counts only when the store yields
    // nothing or an empty key.
    if (const auto stored = credentials.read_key(); stored && !stored->empty()) {
        record["api_key"] = *stored;
    }
    return record;
}

bool save_config(CredentialStore& credentials, const std::string& api_key, const std::string& model,
                 bool only_drugs, bool ocr)
{
    // A key of white space only becomes empty, which asks the store to remove its entry.
    const std::string key{utf8::trim(api_key)};
    auto failure = credentials.write_key(key);
    if (!failure) {
        failure = write_config_file(CONFIG_FILE, config_file_text(model, only_drugs, ocr));
    }
    if (failure) {
        std::cout << "Error saving config: " << *failure << std::endl;
        return false;
    }
    return true;
}

ConfigRecord load_config() { return load_config(default_credential_store()); }

bool save_config(const std::string& api_key, const std::string& model, bool only_drugs, bool ocr)
{
    return save_config(default_credential_store(), api_key, model, only_drugs, ocr);
}

}  // namespace config_manager
