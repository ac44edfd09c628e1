#include "config_manager/config_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace config_manager {

std::optional<nlohmann::ordered_json> read_config_file(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        return std::nullopt;
    }
    // The parser would skip a byte-order mark silently; such a file is not plain JSON.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return std::nullopt;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // for.
    auto parsed = nlohmann::ordered_json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> write_config_file(const std::filesystem::path& path, const std::string& text)
{
    // Cleared so that a stale error from an earlier call is not reported as the reason.
    errno = 0;
    std::ofstream file(path, std::ios::out | std::ios::trunc);
    if (!file) {
        const int reason = errno;
        return path.string() + ": " + (reason != 0 ? std::strerror(reason) : "cannot be opened for writing");
    }
    file << text;
    // Pushes buffered bytes out now, so that a write error shows in the stream state tested next.
    file.flush();
    if (!file) {
        const int reason = errno;
        return path.string() + ": " + (reason != 0 ? std::strerror(reason) : "write failed");
    }
    return std::nullopt;
}

}  // namespace config_manager
