#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace config_manager {

// The file's top-level object, or nothing when the file is missing, unreadable, starts with a
// byte-order mark, is not valid JSON or does not hold an object.
std::optional<nlohmann::ordered_json> read_config_file(const std::filesystem::path& path);

// The file's exact bytes: three members, then `kept` ones, indented by 4, every non-ASCII character escaped.
std::string config_file_text(const std::string& model, bool only_drugs, bool ocr,
                             const nlohmann::ordered_json& kept = nlohmann::ordered_json::object());

// Creates or truncates the file and writes the text. Returns the failure's message, or nothing.
std::optional<std::string> write_config_file(const std::filesystem::path& path, const std::string& text);

}  // namespace config_manager
