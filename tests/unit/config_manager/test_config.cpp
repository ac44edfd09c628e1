#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "config_manager/config_manager.h"
#include "fake_credential_store.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class ConfigTest : public testing::Test {
protected:
    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory{directory.path()};
    FakeCredentialStore store;
};

struct LoadCase {
    const char* name;
    std::optional<std::string> file;    // nothing: no config.json
    std::optional<std::string> stored;  // the credential store's entry
    bool store_reachable;
    const char* expected;               // the record, as JSON
};

const char* const defaults = R"({"api_key": "", "model": "gemini-2.5-flash", "only_drugs": false})";

const LoadCase load_cases[] = {
    {"NoFileNoKey", std::nullopt, std::nullopt, true, defaults},
    {"OnlyModelWithStoredKey", R"({"model": "gemini-2.5-pro"})", "K1", true,
     R"({"api_key": "K1", "model": "gemini-2.5-pro", "only_drugs": false})"},
    {"ByteOrderMark", "\xEF\xBB\xBF{\"model\": \"gemini-2.5-pro\"}", std::nullopt, true, defaults},
    {"TopLevelArray", R"(["gemini-2.5-pro"])", std::nullopt, true, defaults},
    {"TopLevelString", R"("gemini-2.5-pro")", std::nullopt, true, defaults},
    {"TopLevelNumber", "42", std::nullopt, true, defaults},
    {"TopLevelNull", "null", std::nullopt, true, defaults},
    {"NotJson", "{model: pro}", std::nullopt, true, defaults},
    {"EmptyFile", "", std::nullopt, true, defaults},
    {"InvalidUtf8", "{\"model\": \"gemini\xFF\"}", std::nullopt, true, defaults},
    {"UnknownMemberKept", R"({"model": "m", "second_flag": [1, 2]})", std::nullopt, true,
     R"({"api_key": "", "model": "m", "only_drugs": false, "second_flag": [1, 2]})"},
    {"MembersKeptAsParsed", R"({"model": null, "only_drugs": "yes"})", std::nullopt, true,
     R"({"api_key": "", "model": null, "only_drugs": "yes"})"},
    {"LegacyKeyWithEmptyStore", R"({"api_key": "OLD", "only_drugs": true})", std::nullopt, true,
     R"({"api_key": "OLD", "model": "gemini-2.5-flash", "only_drugs": true})"},
    {"StoredKeyWinsOverLegacy", R"({"api_key": "OLD"})", "NEW", true,
     R"({"api_key": "NEW", "model": "gemini-2.5-flash", "only_drugs": false})"},
    {"UnreachableStoreKeepsLegacy", R"({"api_key": "OLD"})", "NEW", false,
     R"({"api_key": "OLD", "model": "gemini-2.5-flash", "only_drugs": false})"},
    {"EscapedModelReadsBack", R"({"model": "mod\u00e8l\ud83d\ude00"})", std::nullopt, true,
     R"({"api_key": "", "model": "modèl😀", "only_drugs": false})"},
};

class LoadConfig : public ConfigTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(LoadConfig, GivesTheExpectedRecord)
{
    const LoadCase& c = GetParam();
    if (c.file) {
        write_bytes(config_manager::CONFIG_FILE, *c.file);
    }
    store.stored = c.stored;
    store.reachable = c.store_reachable;

    const auto record = config_manager::load_config(store);

    EXPECT_EQ(nlohmann::json(record), nlohmann::json::parse(c.expected));
    if (c.file) {
        EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE), *c.file) << "loading never touches the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadConfig, testing::ValuesIn(load_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigTest, ConfigFileThatIsADirectoryGivesDefaults)
{
    fs::create_directory(config_manager::CONFIG_FILE);
    EXPECT_EQ(nlohmann::json(config_manager::load_config(store)), nlohmann::json::parse(defaults));
}

TEST_F(ConfigTest, SaveWritesTheExactLayout)
{
    ASSERT_TRUE(config_manager::save_config(store, "KEY", "gemini-2.5-flash", false, true));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"gemini-2.5-flash\",\n    \"only_drugs\": false,\n    \"ocr\": true\n}");
    ASSERT_TRUE(config_manager::save_config(store, "KEY", "gemini-2.5-flash", true, false));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"gemini-2.5-flash\",\n    \"only_drugs\": true,\n    \"ocr\": false\n}");
}

TEST_F(ConfigTest, SaveEscapesEveryNonAsciiAndControlCharacter)
{
    ASSERT_TRUE(config_manager::save_config(store, "KEY", "m\xC3\xA8\xF0\x9F\x98\x80\"\\\t\n\x01/", true));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"m\\u00e8\\ud83d\\ude00\\\"\\\\\\t\\n\\u0001/\",\n    \"only_drugs\": true,\n    \"ocr\": true\n}");
    EXPECT_EQ(config_manager::load_config(store)["model"], "m\xC3\xA8\xF0\x9F\x98\x80\"\\\t\n\x01/");
}

TEST_F(ConfigTest, SaveStoresTheTrimmedKeyAndDropsLegacyAndUnknownMembers)
{
    write_bytes(config_manager::CONFIG_FILE, R"({"api_key": "OLD", "model": "x", "extra": 1})");

    ASSERT_TRUE(config_manager::save_config(store, " \t NEW-KEY \n", "gemini-2.5-pro", true));

    EXPECT_EQ(store.stored, "NEW-KEY");
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"gemini-2.5-pro\",\n    \"only_drugs\": true,\n    \"ocr\": true\n}");
    EXPECT_EQ(nlohmann::json(config_manager::load_config(store)),
              nlohmann::json::parse(R"({"api_key": "NEW-KEY", "model": "gemini-2.5-pro", "only_drugs": true, "ocr": true})"));
}

TEST_F(ConfigTest, RequestBudgetMembersSurviveASaveAndKeepTheKeyOut)
{
    write_bytes(config_manager::CONFIG_FILE, R"({"api_key": "OLD", "model": "x", "extra": 1})");
    ASSERT_TRUE(config_manager::save_config_members(
        nlohmann::ordered_json::parse(R"({"per_minute_token_limits": {"gemini-2.5-flash": 250000}})")));
    ASSERT_TRUE(config_manager::save_config_members(nlohmann::ordered_json{{"request_token_budget", 50000}}));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"x\",\n    \"extra\": 1,\n    \"per_minute_token_limits\": {\n"
              "        \"gemini-2.5-flash\": 250000\n    },\n    \"request_token_budget\": 50000\n}");

    ASSERT_TRUE(config_manager::save_config(store, "KEY", "gemini-2.5-flash", false, true));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"gemini-2.5-flash\",\n    \"only_drugs\": false,\n    \"ocr\": true,\n"
              "    \"request_token_budget\": 50000,\n    \"per_minute_token_limits\": {\n"
              "        \"gemini-2.5-flash\": 250000\n    }\n}");
    const auto record = config_manager::load_config(store);
    EXPECT_EQ(config_manager::request_token_budget(record), 50'000);
    EXPECT_EQ(config_manager::per_minute_token_limit(record, "gemini-2.5-flash"), 250'000);
    EXPECT_EQ(config_manager::per_minute_token_limit(record, "gemini-2.5-pro"), std::nullopt);
}

TEST(RequestTokenBudget, OnlyAPositiveWholeNumberIsABudget)
{
    const std::pair<const char*, std::optional<long long>> cases[]{
        {R"({})", std::nullopt},
        {R"({"request_token_budget": "Automatico"})", std::nullopt},
        {R"({"request_token_budget": 120000})", 120'000},
        {R"({"request_token_budget": 0})", std::nullopt},
        {R"({"request_token_budget": -5})", std::nullopt},
        {R"({"request_token_budget": 1.5})", std::nullopt},
        {R"({"request_token_budget": "50000"})", std::nullopt},
        {R"({"request_token_budget": 1e300})", std::nullopt},
    };
    for (const auto& [file, budget] : cases) {
        EXPECT_EQ(config_manager::request_token_budget(nlohmann::ordered_json::parse(file)), budget) << file;
    }
}

TEST(RequestTokenBudget, TypedTextIsAutomaticOrAWholeNumberOfTokens)
{
    const std::pair<const char*, config_manager::BudgetText> cases[]{
        {"Automatico", {true, std::nullopt}},
        {" automatico ", {true, std::nullopt}},
        {"", {true, std::nullopt}},
        {"50000", {true, 50'000}},
        {"250.000", {true, 250'000}},
        {"1 048 576", {true, 1'048'576}},
        {"1000", {true, 1'000}},
        {"999", {}},
        {"0", {}},
        {"25.00", {}},
        {"2500.000", {}},
        {"250..000", {}},
        {"250.000.", {}},
        {".250", {}},
        {"-5000", {}},
        {"5e4", {}},
        {"99999999999999999999", {}},
        {"molti", {}},
    };
    for (const auto& [typed, expected] : cases) {
        const auto parsed = config_manager::parse_request_token_budget(typed);
        EXPECT_EQ(parsed.valid, expected.valid) << typed;
        EXPECT_EQ(parsed.tokens, expected.tokens) << typed;
    }
}

TEST_F(ConfigTest, SavingAnEmptyKeyRemovesTheEntry)
{
    store.stored = "K";
    ASSERT_TRUE(config_manager::save_config(store, "   ", "gemini-2.5-flash", false));
    EXPECT_EQ(store.stored, std::nullopt);
    EXPECT_EQ(config_manager::load_config(store)["api_key"], "");
}

TEST_F(ConfigTest, UnwritableFileFailsAndReportsOnStandardOutput)
{
    fs::create_directory(config_manager::CONFIG_FILE);

    testing::internal::CaptureStdout();
    const bool saved = config_manager::save_config(store, "SECRET-KEY", "gemini-2.5-flash", false);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(saved);
    EXPECT_TRUE(output.starts_with("Error saving config: config.json: ")) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line";
    EXPECT_EQ(output.find("SECRET-KEY"), std::string::npos);
}

TEST_F(ConfigTest, StoreFailureLeavesTheFileAsItWas)
{
    const std::string before = R"({"api_key": "OLD", "model": "x"})";
    write_bytes(config_manager::CONFIG_FILE, before);
    store.reachable = false;

    testing::internal::CaptureStdout();
    const bool saved = config_manager::save_config(store, "SECRET-KEY", "gemini-2.5-pro", true);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(saved);
    EXPECT_EQ(output, "Error saving config: credential store unreachable\n");
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE), before);
}

}  // namespace
