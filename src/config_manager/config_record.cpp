#include "config_manager/config_record.h"

#include <algorithm>

namespace config_manager {

namespace {

using Json = nlohmann::ordered_json;

// A whole number above zero that a double holds exactly, as every JSON reader reads it alike.
std::optional<long long> positive_number(const Json& value)
{
    if (value.is_number_unsigned() || (value.is_number_integer() && value.get<long long>() > 0)) {
        const auto number = value.get<unsigned long long>();
        if (number > 0 && number < (1ULL << 53)) {
            return static_cast<long long>(number);
        }
    }
    return std::nullopt;
}

const Json* member(const Json& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

}  // namespace

ConfigRecord ConfigRecord::from_file(const std::optional<Json>& object)
{
    ConfigRecord record;
    if (!object || !object->is_object()) {
        return record;
    }
    record.file_members_ = *object;
    if (const Json* key = member(*object, API_KEY); key && key->is_string()) {
        record.api_key = key->get<std::string>();
    }
    if (const Json* model = member(*object, MODEL); model && model->is_string()) {
        record.model = model->get<std::string>();
    }
    if (const Json* flag = member(*object, ONLY_DRUGS); flag && flag->is_boolean()) {
        record.only_drugs = flag->get<bool>();
    }
    if (const Json* flag = member(*object, OCR); flag && flag->is_boolean()) {
        record.ocr = flag->get<bool>();
    }
    if (const Json* budget = member(*object, REQUEST_TOKEN_BUDGET)) {
        record.request_token_budget = positive_number(*budget);
    }
    if (const Json* limits = member(*object, PER_MINUTE_TOKEN_LIMITS); limits && limits->is_object()) {
        for (const auto& [name, value] : limits->items()) {
            if (const auto tokens = positive_number(value)) {
                record.set_per_minute_token_limit(name, *tokens);
            }
        }
    }
    return record;
}

std::optional<long long> ConfigRecord::per_minute_token_limit(std::string_view model_name) const
{
    const auto found = std::ranges::find(per_minute_token_limits, model_name, &ModelTokenLimit::model);
    return found == per_minute_token_limits.end() ? std::nullopt : std::optional<long long>(found->tokens);
}

void ConfigRecord::set_per_minute_token_limit(std::string_view model_name, long long tokens)
{
    const auto found = std::ranges::find(per_minute_token_limits, model_name, &ModelTokenLimit::model);
    if (found != per_minute_token_limits.end()) {
        found->tokens = tokens;
    } else {
        per_minute_token_limits.push_back({std::string(model_name), tokens});
    }
}

Json ConfigRecord::file_object() const
{
    // Assigning a member the object already has keeps its place; a new one goes at the end.
    Json object = file_members_;
    object[MODEL] = model;
    object[ONLY_DRUGS] = only_drugs;
    object[OCR] = ocr;
    if (request_token_budget) {
        object[REQUEST_TOKEN_BUDGET] = *request_token_budget;
    } else if (object.contains(REQUEST_TOKEN_BUDGET)) {
        object[REQUEST_TOKEN_BUDGET] = AUTOMATIC_BUDGET;
    }
    if (!per_minute_token_limits.empty() || object.contains(PER_MINUTE_TOKEN_LIMITS)) {
        Json limits = Json::object();
        for (const auto& [name, tokens] : per_minute_token_limits) {
            limits[name] = tokens;
        }
        object[PER_MINUTE_TOKEN_LIMITS] = std::move(limits);
    }
    return object;
}

std::string ConfigRecord::file_text() const
{
    return file_object().dump(4, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
}

void ConfigRecord::file_written() { file_members_ = file_object(); }

void ConfigRecord::key_stored() { file_members_.erase(API_KEY); }

}  // namespace config_manager
