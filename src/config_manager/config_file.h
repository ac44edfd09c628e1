#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace config_manager {

// The file's top-level object, or nothing when the file is missing, unreadable, starts with a
// byte-order mark, is not valid JSON or does not hold an object.
std::optional<nlohmann::ordered_json> read_config_file(const std::filesystem::path& path);

// Creates or truncates the file and writes the text. Returns the failure's message, or nothing.
std::optional<std::string> write_config_file(const std::filesystem::path& path, const std::string& text);

}  // namespace config_manager
