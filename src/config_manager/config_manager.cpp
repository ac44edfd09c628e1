#include "config_manager/config_manager.h"

#include <cctype>
#include <iostream>

#include "common/utf8.h"
#include "config_manager/config_file.h"
#include "config_manager/keychain_credential_store.h"

namespace config_manager {

namespace {

bool report(const std::optional<std::string>& failure)
{
    if (failure) {
        std::cout << "Error saving config: " << *failure << std::endl;
        return false;
    }
    return true;
}

}  // namespace

CredentialStore& default_credential_store()
{
    static KeychainCredentialStore store(QStringLiteral("Clinical Veltaris"));
    return store;
}

ConfigRecord load_config(CredentialStore& credentials)
{
    ConfigRecord record = ConfigRecord::from_file(read_config_file(CONFIG_FILE));
    if (const auto stored = credentials.read_key(); stored && !stored->empty()) {
        record.api_key = *stored;
    }
    return record;
}

bool save_config(CredentialStore& credentials, ConfigRecord& record)
{
    record.api_key = std::string(utf8::trim(record.api_key));
    if (const auto failure = credentials.write_key(record.api_key)) {
        return report(failure);
    }
    record.key_stored();
    return save_config_file(record);
}

bool save_config_file(ConfigRecord& record)
{
    const auto failure = write_config_file(CONFIG_FILE, record.file_text());
    if (!failure) {
        record.file_written();
    }
    return report(failure);
}

BudgetText parse_request_token_budget(std::string_view text)
{
    const std::string_view trimmed = utf8::trim(text);
    std::string lower(trimmed);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (trimmed.empty() || lower == "automatico") {
        return {true, std::nullopt};
    }
    // Groups of three digits after the first, each after one full stop or blank.
    long long value = 0;
    std::size_t group = 0;
    bool grouped = false;
    for (std::size_t at = 0; at <= trimmed.size(); ++at) {
        const char c = at < trimmed.size() ? trimmed[at] : '.';
        if (c == '.' || c == ' ') {
            if (group == 0 || (grouped && group != 3) || (!grouped && at < trimmed.size() && group > 3)) {
                return {};
            }
            grouped = grouped || at < trimmed.size();
            group = 0;
            continue;
        }
        if (c < '0' || c > '9' || value > 1'000'000'000'000LL) {
            return {};
        }
        value = value * 10 + (c - '0');
        ++group;
    }
    return value >= smallest_request_budget ? BudgetText{true, value} : BudgetText{};
}

ConfigRecord load_config() { return load_config(default_credential_store()); }

bool save_config(ConfigRecord& record) { return save_config(default_credential_store(), record); }

}  // namespace config_manager
