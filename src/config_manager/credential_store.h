#pragma once

#include <optional>
#include <string>

namespace config_manager {

// Where the API key is kept: the desktop's credential store in the program, a fake in tests.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The stored key; nothing when there is no entry or the store cannot be reached.
    virtual std::optional<std::string> read_key() = 0;

    // Stores the key, replacing any earlier one; an empty key removes the entry.
    // Returns the failure's message, or nothing on success.
    virtual std::optional<std::string> write_key(const std::string& key) = 0;
};

}  // namespace config_manager
