#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ai_engine {

// The model the key probe names while the service still serves it.
inline constexpr std::string_view default_probe_model = "gemini-2.5-flash";

// The two names the model menu has always offered, in their order.
inline constexpr std::string_view classic_models[] = {"gemini-2.5-flash", "gemini-2.5-pro"};

// One page of the service's model list.
struct ModelPage {
    std::vector<std::string> generation_models;  // names without "models/", in the order listed
    std::string next_page_token;                 // empty on the last page
};

// Nothing when the body is not a page of the list (no "models" array); never throws.
std::optional<ModelPage> parse_model_page(std::string_view body);

// The names the model menu offers from the served ones: the classic names that are served, in their
// order, then the other served text models of the gemini family, newest version first.
std::vector<std::string> menu_models(const std::vector<std::string>& served);

// What replaces a selected model that is no longer served: the newest served flash model that is not
// a lite one, else the first name the menu offers; empty when the menu would offer nothing.
std::string replacement_model(const std::vector<std::string>& served);

// The newest served flash model other than `excluded`, lite ones only when no other is served;
// empty when there is none.
std::string other_flash_model(const std::vector<std::string>& served, std::string_view excluded);

}  // namespace ai_engine
