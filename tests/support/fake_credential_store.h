#pragma once

#include <optional>
#include <string>

#include "config_manager/credential_store.h"

// An in-memory credential store whose failures can be scripted.
class FakeCredentialStore final : public config_manager::CredentialStore {
public:
    std::optional<std::string> stored;  // the entry, if any
    bool reachable = true;              // false: reads give nothing, writes fail
    int writes = 0;

    std::optional<std::string> read_key() override { return reachable ? stored : std::nullopt; }

    std::optional<std::string> write_key(const std::string& key) override
    {
        ++writes;
        if (!reachable) {
            return std::string("credential store unreachable");
        }
        stored = key.empty() ? std::nullopt : std::optional<std::string>(key);
        return std::nullopt;
    }
};
