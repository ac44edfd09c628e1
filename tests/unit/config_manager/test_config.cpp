#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config_manager/config_manager.h"
#include "fake_credential_store.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps newline bytes untranslated, so layouts compare exactly on each platform. A
// file that cannot be opened gives an empty string.
std::string read_bytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Member order matters: the working directory is set from the temporary one, and as the later
// member it is destroyed first, before the directory it points to goes away.
class ConfigTest : public testing::Test {
protected:
    TemporaryDirectory directory;
    ScopedWorkingDirectory working_directory{directory.path()};
    FakeCredentialStore store;
};

// The record's settings, for comparing and printing.
struct Settings {
    std::string api_key;
    std::string model = "gemini-2.5-flash";
    bool only_drugs = false;
    bool ocr = true;
    std::optional<long long> budget;
    std::vector<config_manager::ModelTokenLimit> limits;
    bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& settings, std::ostream* out)
{
    *out << "{key " << settings.api_key << ", model " << settings.model << ", only_drugs " << settings.only_drugs
         << ", ocr " << settings.ocr << ", budget " << (settings.budget ? std::to_string(*settings.budget) : "-")
         << ", limits";
    for (const auto& [model, tokens] : settings.limits) {
        *out << " " << model << "=" << tokens;
    }
    *out << "}";
}

Settings settings_of(const config_manager::ConfigRecord& record)
{
    return {record.api_key,
            record.model,
            record.only_drugs,
            record.ocr,
            record.request_token_budget,
            record.per_minute_token_limits};
}

const char* const flash = "gemini-2.5-flash";

struct LoadCase {
    const char* name;
    std::optional<std::string> file;    // nothing: no config.json
    std::optional<std::string> stored;  // the credential store's entry
    bool store_reachable;
    Settings expected;
};

const LoadCase load_cases[] = {
    {"NoFileNoKey", std::nullopt, std::nullopt, true, {}},
    {"OnlyModelWithStoredKey",
     R"({"model": "gemini-2.5-pro"})",
     "K1",
     true,
     {"K1", "gemini-2.5-pro", false, true, {}, {}}},
    {"ByteOrderMark", "\xEF\xBB\xBF{\"model\": \"gemini-2.5-pro\"}", std::nullopt, true, {}},
    {"TopLevelArray", R"(["gemini-2.5-pro"])", std::nullopt, true, {}},
    {"TopLevelString", R"("gemini-2.5-pro")", std::nullopt, true, {}},
    {"TopLevelNumber", "42", std::nullopt, true, {}},
    {"TopLevelNull", "null", std::nullopt, true, {}},
    {"NotJson", "{model: pro}", std::nullopt, true, {}},
    {"EmptyFile", "", std::nullopt, true, {}},
    {"InvalidUtf8", "{\"model\": \"gemini\xFF\"}", std::nullopt, true, {}},
    {"UnknownMemberIgnored",
     R"({"model": "m", "second_flag": [1, 2]})",
     std::nullopt,
     true,
     {"", "m", false, true, {}, {}}},
    {"MembersOfTheWrongKindGiveTheDefaults",
     R"({"api_key": 7, "model": null, "only_drugs": "yes", "ocr": 0, "per_minute_token_limits": [1]})",
     std::nullopt,
     true,
     {}},
    {"EveryMember",
     R"({"model": "gemini-2.5-pro", "only_drugs": true, "ocr": false, "request_token_budget": 250000,
         "per_minute_token_limits": {"gemini-2.5-pro": 125000, "x": "molti", "gemini-2.5-flash": 250000}})",
     "K",
     true,
     {"K", "gemini-2.5-pro", true, false, 250'000, {{"gemini-2.5-pro", 125'000}, {"gemini-2.5-flash", 250'000}}}},
    {"LegacyKeyWithEmptyStore",
     R"({"api_key": "OLD", "only_drugs": true})",
     std::nullopt,
     true,
     {"OLD", flash, true, true, {}, {}}},
    {"StoredKeyWinsOverLegacy", R"({"api_key": "OLD"})", "NEW", true, {"NEW", flash, false, true, {}, {}}},
    {"UnreachableStoreKeepsLegacy", R"({"api_key": "OLD"})", "NEW", false, {"OLD", flash, false, true, {}, {}}},
    {"EscapedModelReadsBack",
     R"({"model": "mod\u00e8l\ud83d\ude00"})",
     std::nullopt,
     true,
     {"", "modèl😀", false, true, {}, {}}},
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

    EXPECT_EQ(settings_of(record), c.expected);
    if (c.file) {
        EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE), *c.file) << "loading never touches the file";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LoadConfig, testing::ValuesIn(load_cases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(ConfigTest, ConfigFileThatIsADirectoryGivesDefaults)
{
    fs::create_directory(config_manager::CONFIG_FILE);
    EXPECT_EQ(settings_of(config_manager::load_config(store)), Settings{});
}

// Saves the sidebar's settings as the window does: into the record it loaded.
bool save(FakeCredentialStore& store, const std::string& key, const std::string& model, bool only_drugs,
          bool ocr = true)
{
    auto record = config_manager::load_config(store);
    record.api_key = key;
    record.model = model;
    record.only_drugs = only_drugs;
    record.ocr = ocr;
    return config_manager::save_config(store, record);
}

TEST_F(ConfigTest, SaveWritesTheExactLayout)
{
    ASSERT_TRUE(save(store, "KEY", "gemini-2.5-flash", false, true));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"gemini-2.5-flash\",\n    \"only_drugs\": false,\n    \"ocr\": true\n}");
    ASSERT_TRUE(save(store, "KEY", "gemini-2.5-flash", true, false));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"gemini-2.5-flash\",\n    \"only_drugs\": true,\n    \"ocr\": false\n}");
}

TEST_F(ConfigTest, SaveEscapesEveryNonAsciiAndControlCharacter)
{
    ASSERT_TRUE(save(store, "KEY", "m\xC3\xA8\xF0\x9F\x98\x80\"\\\t\n\x01/", true));
    EXPECT_EQ(
        read_bytes(config_manager::CONFIG_FILE),
        "{\n    \"model\": \"m\\u00e8\\ud83d\\ude00\\\"\\\\\\t\\n\\u0001/\",\n    \"only_drugs\": true,\n    \"ocr\": true\n}");
    EXPECT_EQ(config_manager::load_config(store).model, "m\xC3\xA8\xF0\x9F\x98\x80\"\\\t\n\x01/");
}

TEST_F(ConfigTest, SaveStoresTheTrimmedKeyMovesTheLegacyOneAndKeepsUnknownMembersInTheirPlace)
{
    write_bytes(config_manager::CONFIG_FILE,
                R"({"tema": "scuro", "api_key": "OLD", "model": "x", "extra": [1, {"a": null}]})");

    ASSERT_TRUE(save(store, " \t NEW-KEY \n", "gemini-2.5-pro", true));

    EXPECT_EQ(store.stored, "NEW-KEY");
    EXPECT_EQ(
        read_bytes(config_manager::CONFIG_FILE),
        "{\n    \"tema\": \"scuro\",\n    \"model\": \"gemini-2.5-pro\",\n    \"extra\": [\n        1,\n        {\n"
        "            \"a\": null\n        }\n    ],\n    \"only_drugs\": true,\n    \"ocr\": true\n}");
    EXPECT_EQ(settings_of(config_manager::load_config(store)),
              (Settings{"NEW-KEY", "gemini-2.5-pro", true, true, {}, {}}));
}

// Files as the program writes them: saved again with the same settings, they keep every byte.
const char* const written_files[] = {
    "{\n    \"model\": \"gemini-2.5-flash\",\n    \"only_drugs\": false,\n    \"ocr\": true\n}",
    "{\n    \"model\": \"gemini-2.5-pro\",\n    \"only_drugs\": true,\n    \"ocr\": false,\n"
    "    \"request_token_budget\": 50000,\n    \"per_minute_token_limits\": {\n"
    "        \"gemini-2.5-flash\": 250000,\n        \"gemini-2.5-pro\": 125000\n    }\n}",
    "{\n    \"model\": \"x\",\n    \"extra\": 1,\n    \"only_drugs\": false,\n    \"ocr\": true,\n"
    "    \"per_minute_token_limits\": {\n        \"gemini-2.5-flash\": 250000\n    },\n"
    "    \"request_token_budget\": \"Automatico\",\n    \"tema\": {\n        \"colore\": \"scuro\"\n    }\n}",
};

class WrittenFile : public ConfigTest, public testing::WithParamInterface<const char*> {};

TEST_P(WrittenFile, KeepsItsBytesThroughEverySave)
{
    write_bytes(config_manager::CONFIG_FILE, GetParam());
    auto record = config_manager::load_config(store);
    record.api_key = "KEY";

    ASSERT_TRUE(config_manager::save_config(store, record));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE), GetParam());
    ASSERT_TRUE(config_manager::save_config_file(record));
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE), GetParam());
    EXPECT_EQ(record, config_manager::load_config(store));
}

INSTANTIATE_TEST_SUITE_P(Files, WrittenFile, testing::ValuesIn(written_files));

TEST_F(ConfigTest, BudgetAndLimitsGoInTheirPlaceAndStayThroughAKeySave)
{
    write_bytes(config_manager::CONFIG_FILE, R"({"api_key": "OLD", "model": "x", "extra": 1})");
    auto record = config_manager::load_config(store);
    record.set_per_minute_token_limit("gemini-2.5-flash", 250'000);
    ASSERT_TRUE(config_manager::save_config_file(record));
    record.request_token_budget = 50'000;
    ASSERT_TRUE(config_manager::save_config_file(record));
    const std::string members = "    \"only_drugs\": false,\n    \"ocr\": true,\n    \"per_minute_token_limits\": {\n"
                                "        \"gemini-2.5-flash\": 250000\n    },\n    \"request_token_budget\": 50000\n}";
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"api_key\": \"OLD\",\n    \"model\": \"x\",\n    \"extra\": 1,\n" + members)
        << "a key the credential store lacks stays where it was until it is stored";

    // Another run saves its key: only the sidebar's members change.
    auto next_run = config_manager::load_config(store);
    next_run.model = "gemini-2.5-flash";
    ASSERT_TRUE(config_manager::save_config(store, next_run));
    EXPECT_EQ(store.stored, "OLD");
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE),
              "{\n    \"model\": \"gemini-2.5-flash\",\n    \"extra\": 1,\n" + members);
    const auto record_after = config_manager::load_config(store);
    EXPECT_EQ(record_after.request_token_budget, 50'000);
    EXPECT_EQ(record_after.per_minute_token_limit("gemini-2.5-flash"), 250'000);
    EXPECT_EQ(record_after.per_minute_token_limit("gemini-2.5-pro"), std::nullopt);

    // Back to automatic: said so in the file, not dropped.
    next_run.request_token_budget = std::nullopt;
    ASSERT_TRUE(config_manager::save_config_file(next_run));
    EXPECT_NE(read_bytes(config_manager::CONFIG_FILE).find("\"request_token_budget\": \"Automatico\"\n}"),
              std::string::npos);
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
        {R"({"request_token_budget": 9007199254740992})", std::nullopt},
    };
    for (const auto& [file, budget] : cases) {
        EXPECT_EQ(config_manager::ConfigRecord::from_file(nlohmann::ordered_json::parse(file)).request_token_budget,
                  budget)
            << file;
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
    ASSERT_TRUE(save(store, "   ", "gemini-2.5-flash", false));
    EXPECT_EQ(store.stored, std::nullopt);
    EXPECT_EQ(config_manager::load_config(store).api_key, "");
}

TEST_F(ConfigTest, UnwritableFileFailsAndReportsOnStandardOutput)
{
    fs::create_directory(config_manager::CONFIG_FILE);

    testing::internal::CaptureStdout();
    const bool saved = save(store, "SECRET-KEY", "gemini-2.5-flash", false);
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
    const bool saved = save(store, "SECRET-KEY", "gemini-2.5-pro", true);
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(saved);
    EXPECT_EQ(output, "Error saving config: credential store unreachable\n");
    EXPECT_EQ(read_bytes(config_manager::CONFIG_FILE), before);
}

}  // namespace
