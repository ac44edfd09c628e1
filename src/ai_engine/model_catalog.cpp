/*
 * Reads the service's JSON model list and chooses from it the names to offer or to fall back on.
 * parse_model_page turns one response body into bare model names plus the token for the next page.
 * The other public functions take a plain list of served names, which served_text_models reduces
 * to gemini text models without duplicates and sorts newest first. Picking the newest match is
 * then just taking the first one that fits. No state is kept between calls, so a result depends
 * only on the arguments.
 */
#include "ai_engine/model_catalog.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

namespace ai_engine {

namespace {

using nlohmann::json;

constexpr std::string_view family_prefix = "gemini-";
// Served under the family's name but unable to answer a text prompt with text.
constexpr std::string_view non_text_markers[] = {"embedding", "image", "tts", "live", "audio", "native"};

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool is_text_model(std::string_view name)
{
    // A marker counts anywhere in the name, so "gemini-2.5-flash-preview-tts" is rejected although
    // it starts like a text model.
    return name.starts_with(family_prefix)
           && std::none_of(std::begin(non_text_markers), std::end(non_text_markers),
                           [name](std::string_view marker) { return contains(name, marker); });
}

// "gemini-2.5-flash" -> {2, 5}; "gemini-3-pro-preview" -> {3}; a name without a version -> {}.
std::vector<int> version_of(std::string_view name)
{
    std::vector<int> version;
    // substr throws when the name is shorter than the prefix, so callers pass only names that
    // is_text_model accepted.
    std::string_view rest = name.substr(family_prefix.size());
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        int number = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        // The first character is known to be a digit, so the only possible error is a number too
        // large for int; the parts read before it are kept.
        if (error != std::errc()) {
            break;
        }
        version.push_back(number);
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        // For "2.5-flash" the dot after 2 lets the loop read 5, then "-" ends it.
        if (!rest.starts_with('.')) {
            break;
        }
        rest.remove_prefix(1);
    }
    return version;
}

// Newest first; 2.5 equals 2.5.0; names without a version come last; equal versions keep the service's order.
std::vector<std::string> newest_first(std::vector<std::string> names)
{
    // Vectors compare element by element and a shorter one ranks below its own extension, so {2}
    // and {2, 0} would differ without the added zeros.
    const auto padded = [](std::vector<int> version, std::size_t length) {
        version.resize(length, 0);
        return version;
    };
    std::stable_sort(names.begin(), names.end(), [&](const std::string& left, const std::string& right) {
        const auto a = version_of(left);
        const auto b = version_of(right);
        if (a.empty() || b.empty()) {
            // Two names without a version must both give false here, or the comparison would not
            // be a valid strict ordering for the sort.
            return !a.empty() && b.empty();
        }
        const std::size_t length = std::max(a.size(), b.size());
        return padded(a, length) > padded(b, length);
    });
    return names;
}

std::vector<std::string> served_text_models(const std::vector<std::string>& served)
{
    std::vector<std::string> names;
    for (const std::string& name : served) {
        if (is_text_model(name) && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    return newest_first(std::move(names));
}

bool is_served(const std::vector<std::string>& served, std::string_view name)
{
    return std::find(served.begin(), served.end(), name) != served.end();
}

}  // namespace

std::optional<ModelPage> parse_model_page(std::string_view body)
{
    // With exceptions off, invalid JSON gives a discarded value, which fails the is_object test
    // below.
    const json page = json::parse(body, nullptr, false);
    // The contains test must come first: operator[] on a const object requires the key to exist.
    if (!page.is_object() || !page.contains("models") || !page["models"].is_array()) {
        return std::nullopt;
    }
    ModelPage result;
    for (const json& model : page["models"]) {
        // A malformed entry is skipped alone; the rest of the page still counts.
        if (!model.is_object() || !model.contains("name") || !model["name"].is_string()) {
            continue;
        }
        const auto methods = model.find("supportedGenerationMethods");
        if (methods == model.end() || !methods->is_array()
            || std::find(methods->begin(), methods->end(), json("generateContent")) == methods->end()) {
            continue;
        }
        std::string name = model["name"].get<std::string>();
        if (name.starts_with("models/")) {
            name.erase(0, 7);
        }
        if (!name.empty()) {
            result.generation_models.push_back(std::move(name));
        }
    }
    const auto token = page.find("nextPageToken");
    if (token != page.end() && token->is_string()) {
        result.next_page_token = token->get<std::string>();
    }
    return result;
}

std::vector<std::string> menu_models(const std::vector<std::string>& served)
{
    std::vector<std::string> menu;
    for (const std::string_view classic : classic_models) {
        if (is_served(served, classic)) {
            menu.emplace_back(classic);
        }
    }
    // With 3-pro-preview, 2.5-pro and 2.5-flash served, the menu is 2.5-flash, 2.5-pro,
    // 3-pro-preview: the classic names lead even when a newer version exists.
    for (std::string& name : served_text_models(served)) {
        if (!is_served(menu, name)) {
            menu.push_back(std::move(name));
        }
    }
    return menu;
}

std::string replacement_model(const std::vector<std::string>& served)
{
    for (const std::string& name : served_text_models(served)) {
        if (contains(name, "flash") && !contains(name, "lite")) {
            return name;
        }
    }
    const std::vector<std::string> menu = menu_models(served);
    return menu.empty() ? std::string() : menu.front();
}

std::string other_flash_model(const std::vector<std::string>& served, std::string_view excluded)
{
    const std::vector<std::string> candidates = served_text_models(served);
    // The first pass looks for non-lite models only, so an older "gemini-2.5-flash" wins over a
    // newer "gemini-3-flash-lite".
    for (const bool lite_allowed : {false, true}) {
        for (const std::string& name : candidates) {
            if (name != excluded && contains(name, "flash") && (lite_allowed || !contains(name, "lite"))) {
                return name;
            }
        }
    }
    return {};
}

}  // namespace ai_engine
