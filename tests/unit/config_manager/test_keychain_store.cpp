// Runs against the desktop's real credential store: under a throwaway keyring in the test command,
// and, for the NoStore cases, with no reachable session bus at all.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "config_manager/config_manager.h"
#include "config_manager/keychain_credential_store.h"
#include "temporary_directory.h"

namespace {

using config_manager::KeychainCredentialStore;

// Draws a new random suffix on each call, so two tests, or two runs against the same keyring, do
// not see each other's entries.
QString unique_service()
{
    std::random_device random;
    return QStringLiteral("Clinical Veltaris test %1").arg(random());
}

// Reads the file unconverted. A file that cannot be opened gives an empty string, not an error.
std::string read_bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(KeychainStore, WritesReplacesReadsAndRemovesTheEntry)
{
    KeychainCredentialStore store(unique_service());

    EXPECT_EQ(store.read_key(), std::nullopt);
    // The two escaped bytes are the UTF-8 form of è, so the round trip covers a key beyond ASCII.
    EXPECT_EQ(store.write_key("first \xC3\xA8"), std::nullopt);
    EXPECT_EQ(store.read_key(), "first \xC3\xA8");
    EXPECT_EQ(store.write_key("second"), std::nullopt);
    EXPECT_EQ(store.read_key(), "second");
    // Writing an empty key removes the entry: the next read gives nullopt, not an empty string.
    EXPECT_EQ(store.write_key(""), std::nullopt);
    EXPECT_EQ(store.read_key(), std::nullopt);
    EXPECT_EQ(store.write_key(""), std::nullopt) << "removing an absent entry is not a failure";
}

TEST(KeychainStore, LegacyKeyMovesFromTheFileToTheStore)
{
    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory(directory.path());
    KeychainCredentialStore store(unique_service());
    std::ofstream(config_manager::CONFIG_FILE) << R"({"api_key": "LEGACY", "model": "gemini-2.5-pro"})";

    auto record = config_manager::load_config(store);
    ASSERT_EQ(record.api_key, "LEGACY");
    ASSERT_TRUE(config_manager::save_config(store, record));

    EXPECT_EQ(store.read_key(), "LEGACY");
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE).find("LEGACY"), std::string::npos);
    EXPECT_EQ(config_manager::load_config(store).api_key, "LEGACY");
    store.write_key("");
}

TEST(NoStore, ReadsNothingAndFailsTheSaveWithoutTouchingTheFile)
{
    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory(directory.path());
    KeychainCredentialStore store(unique_service(), QStringLiteral("gemini-api-key"), std::chrono::seconds(5));
    const std::string before = R"({"model": "gemini-2.5-pro"})";
    std::ofstream(config_manager::CONFIG_FILE) << before;

    EXPECT_EQ(store.read_key(), std::nullopt);
    auto record = config_manager::load_config(store);
    EXPECT_EQ(record.api_key, "");

    record.api_key = "SECRET-KEY";
    testing::internal::CaptureStdout();
    const bool saved = config_manager::save_config(store, record);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(saved);
    EXPECT_TRUE(output.starts_with("Error saving config: credential store: ")) << output;
    EXPECT_EQ(output.find("SECRET-KEY"), std::string::npos);
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE), before);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt needs its application object before the tests use the store, hence a main of its own. It
    // keeps a reference to argc, which must outlive it.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
