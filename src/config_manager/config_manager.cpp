#include "config_manager/config_manager.h"

#include <cctype>
#include <iostream>

#include "common/utf8.h"
#include "config_manager/config_file.h"
#include "config_manager/keychain_credential_store.h"

namespace config_manager {

namespace {

// The members a save of the sidebar's fields leaves as the file holds them.
ConfigRecord kept_members()
{
    ConfigRecord kept = ConfigRecord::object();
    if (const auto file = read_config_file(CONFIG_FILE)) {
        for (const char* name : {REQUEST_TOKEN_BUDGET, PER_MINUTE_TOKEN_LIMITS}) {
            if (file->contains(name)) {
                kept[name] = (*file)[name];
            }
        }
    }
    return kept;
}

std::optional<long long> positive_number(const ConfigRecord& value)
{
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<long long>() > 0)) {
        const auto number = value.get<unsigned long long>();
        if (number > 0 && number < (1ULL << 53)) {
            return static_cast<long long>(number);
        }
    }
    return std::nullopt;
}

}  // namespace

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
    if (!record.contains("only_drugs")) {
        record["only_drugs"] = false;
    }
    if (const auto stored = credentials.read_key(); stored && !stored->empty()) {
        record["api_key"] = *stored;
    }
    return record;
}

bool save_config(CredentialStore& credentials, const std::string& api_key, const std::string& model,
                 bool only_drugs, bool ocr)
{
    const std::string key{utf8::trim(api_key)};
    auto failure = credentials.write_key(key);
    if (!failure) {
        failure = write_config_file(CONFIG_FILE, config_file_text(model, only_drugs, ocr, kept_members()));
    }
    if (failure) {
        std::cout << "Error saving config: " << *failure << std::endl;
        return false;
    }
    return true;
}

std::optional<long long> request_token_budget(const ConfigRecord& record)
{
    return record.is_object() && record.contains(REQUEST_TOKEN_BUDGET) ? positive_number(record[REQUEST_TOKEN_BUDGET])
                                                                       : std::nullopt;
}

std::optional<long long> per_minute_token_limit(const ConfigRecord& record, const std::string& model)
{
    if (!record.is_object() || !record.contains(PER_MINUTE_TOKEN_LIMITS)) {
        return std::nullopt;
    }
    const ConfigRecord& limits = record[PER_MINUTE_TOKEN_LIMITS];
    return limits.is_object() && limits.contains(model) ? positive_number(limits[model]) : std::nullopt;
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

bool save_config_members(const ConfigRecord& members)
{
    ConfigRecord file = read_config_file(CONFIG_FILE).value_or(ConfigRecord::object());
    for (const auto& [name, value] : members.items()) {
        file[name] = value;
    }
    // The key lives in the credential store, never in the file.
    file.erase("api_key");
    const auto failure =
        write_config_file(CONFIG_FILE, file.dump(4, ' ', /*ensure_ascii=*/true, ConfigRecord::error_handler_t::replace));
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
