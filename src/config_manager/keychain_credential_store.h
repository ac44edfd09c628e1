#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <QString>

#include "config_manager/credential_store.h"

namespace config_manager {

// The key in the desktop's credential store (Secret Service, Credential Manager, Keychain).
// Jobs run on a thread of their own with its own event loop, so the caller never spins a nested
// event loop, and every wait is bounded: a locked store that keeps a job waiting counts as a failure
// (the job itself is left to finish on its thread).
// The plain-text fallback of the library is never enabled. Needs a QCoreApplication.
class KeychainCredentialStore final : public CredentialStore {
public:
    static constexpr std::chrono::milliseconds default_timeout{10'000};

    explicit KeychainCredentialStore(QString service, QString entry = QStringLiteral("gemini-api-key"),
                                     std::chrono::milliseconds timeout = default_timeout);

    std::optional<std::string> read_key() override;
    std::optional<std::string> write_key(const std::string& key) override;

private:
    QString service_;
    QString entry_;
    std::chrono::milliseconds timeout_;
};

}  // namespace config_manager
