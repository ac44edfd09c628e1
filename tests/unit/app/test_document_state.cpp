#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/documents/document_state.h"

namespace {

using Paths = DocumentState::Paths;
using Set = DocumentState::Set;

const std::string a = "/doc/a.pdf";
const std::string b = "/doc/b.pdf";
const std::string o = "/doc/o.xlsx";

DocumentState::Records records_of(const Paths& paths)
{
    DocumentState::Records records;
    for (const std::string& path : paths) {
        records.push_back({path.substr(path.rfind('/') + 1), "PDF", 1, 1, path, "testo", "", 0, 0, ""});
    }
    return records;
}

// Stands in for the extractor. The texts carry the number of files, so two guidelines give "corpus
// di 2" and a test can tell whose result was stored. It reads the lists held by the processing,
// not those in the state, which may have moved on.
DocumentState::Extraction extraction_of(const DocumentState::Processing& processing)
{
    return {"corpus di " + std::to_string(processing.lg_files.size()), records_of(processing.lg_files),
            "altri " + std::to_string(processing.other_files.size()), records_of(processing.other_files)};
}

class DocumentStateTest : public testing::Test {
public:
    DocumentState state;

    // Sets both lists and runs a successful processing of them.
    DocumentState::Processing process(const Paths& guidelines, const Paths& others)
    {
        // The lists are assigned directly, which replaces what was there; add() would append to
        // it.
        state.loaded_files = guidelines;
        state.other_files = others;
        DocumentState::Processing processing = state.start_processing();
        // A non-fatal check, since the fatal macros return void and cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(state.finish_processing(processing, extraction_of(processing)));
        return processing;
    }

    // A processing followed by the service's answer for its guideline list.
    void process_and_detect(const Paths& guidelines, const Paths& others, const std::string& title)
    {
        const DocumentState::Processing processing = process(guidelines, others);
        ASSERT_TRUE(
            state.take_guideline_topic(processing.generation, processing.lg_files, {title, "dettagli " + title}));
    }
};

TEST_F(DocumentStateTest, AddingKeepsOrderAndSkipsPathsAlreadyInTheSet)
{
    // The result says whether at least one path was new. Adding {b, o, a} to {a, b} appends only o
    // and is true; adding {a, o} after that changes nothing and is false.
    EXPECT_TRUE(state.add(Set::guidelines, {a, b}));
    EXPECT_TRUE(state.add(Set::guidelines, {b, o, a}));
    EXPECT_FALSE(state.add(Set::guidelines, {a, o}));
    EXPECT_EQ(state.loaded_files, (Paths{a, b, o}));
    // The same path may be in both sets.
    EXPECT_TRUE(state.add(Set::other, {a}));
    EXPECT_EQ(state.other_files, Paths{a});

    // Each set is searched separately: b is a guideline at this point, but not in the other set,
    // so nothing is removed.
    EXPECT_FALSE(state.remove(Set::other, b));
    EXPECT_TRUE(state.remove(Set::guidelines, b));
    EXPECT_EQ(state.loaded_files, (Paths{a, o}));
}

TEST_F(DocumentStateTest, ClearingEmptiesOneSetWithItsCorpusAndRecords)
{
    process_and_detect({a}, {o}, "Titolo");
    state.clear(Set::guidelines);
    EXPECT_TRUE(state.loaded_files.empty());
    EXPECT_TRUE(state.corpus_text.empty());
    EXPECT_TRUE(state.doc_stats.empty());
    EXPECT_EQ(state.other_files, Paths{o});
    EXPECT_EQ(state.other_stats.size(), 1u);
    // Clearing drops the files, text and records but not the memory of which list was last
    // described.
    EXPECT_EQ(state.last_analyzed_lg_files, Paths{a});
    // The state counts as empty only with both sets gone, and o is still loaded.
    EXPECT_FALSE(state.empty());
}

TEST_F(DocumentStateTest, ASuccessfulProcessingStoresWhatWasExtracted)
{
    const DocumentState::Processing processing = process({a, b}, {o});
    // Nothing has been described yet, so both non-empty lists count as changed.
    EXPECT_TRUE(processing.lg_changed);
    EXPECT_TRUE(processing.other_changed);
    EXPECT_EQ(state.corpus_text, "corpus di 2");
    EXPECT_EQ(state.doc_stats.size(), 2u);
    EXPECT_EQ(state.other_corpus_text, "altri 1");
    EXPECT_FALSE(state.processing());
}

// Which sets a processing counts as changed, and what it shows again without asking.
struct ChangeCase {
    const char* name;
    // Brings the state to its starting point. It receives the fixture for the helpers and the
    // state for direct calls.
    std::function<void(DocumentStateTest&, DocumentState&)> before;
    Paths guidelines;
    Paths others;
    bool lg_changed;
    bool other_changed;
    const char* restored_title;  // nullptr: nothing to show again
};

class ChangeFlags : public DocumentStateTest, public testing::WithParamInterface<ChangeCase> {
public:
    // Passes the fixture as its base type, which is what the table's lambdas accept.
    void run_before() { GetParam().before(*this, state); }
};

TEST_P(ChangeFlags, FollowWhatTheServiceLastDescribed)
{
    const ChangeCase& change = GetParam();
    run_before();
    // The lists are set after the preparation, so the flags compare them with what the preparation
    // left behind.
    state.loaded_files = change.guidelines;
    state.other_files = change.others;
    const DocumentState::Processing processing = state.start_processing();
    EXPECT_EQ(processing.lg_changed, change.lg_changed);
    EXPECT_EQ(processing.other_changed, change.other_changed);
    if (change.restored_title == nullptr) {
        EXPECT_FALSE(processing.lg_restored);
    } else {
        ASSERT_TRUE(processing.lg_restored);
        EXPECT_EQ(processing.lg_restored->title, change.restored_title);
        EXPECT_EQ(processing.lg_restored->details, std::string("dettagli ") + change.restored_title);
        // Showing a description again also records its list as the last analyzed one, already in
        // start_processing() and with no new answer from the service.
        EXPECT_EQ(state.last_analyzed_lg_files, change.guidelines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DocumentState, ChangeFlags,
    testing::Values(
        ChangeCase{"FirstLoading", [](DocumentStateTest&, DocumentState&) {}, {a}, {}, true, false, nullptr},
        ChangeCase{"SameListAfterADetection",
                   [](DocumentStateTest& test, DocumentState&) { test.process_and_detect({a}, {}, "A"); },
                   {a},
                   {o},
                   false,
                   true,
                   nullptr},
        ChangeCase{"WithoutADetectionEveryNonEmptySetChanged",
                   [](DocumentStateTest& test, DocumentState&) { test.process({a}, {}); },
                   {a},
                   {o},
                   true,
                   true,
                   nullptr},
        ChangeCase{"BackToAListAlreadyDescribed",
                   [](DocumentStateTest& test, DocumentState&) {
                       test.process_and_detect({a}, {}, "A");
                       test.process({a, b}, {});
                   },
                   {a},
                   {},
                   false,
                   false,
                   "A"},
        ChangeCase{"BackToAnEarlierListAfterAnother",
                   [](DocumentStateTest& test, DocumentState&) {
                       test.process_and_detect({a, b}, {}, "AB");
                       test.process_and_detect({a}, {}, "A");
                   },
                   {a, b},
                   {},
                   false,
                   false,
                   "AB"},
        ChangeCase{"EmptiedAfterAFailedDetection",
                   [](DocumentStateTest& test, DocumentState&) {
                       test.process({}, {o});
                       test.process({a}, {o});
                   },
                   {},
                   {o},
                   true,
                   true,
                   nullptr},
        ChangeCase{"EmptyAndNeverDescribedOtherwise",
                   [](DocumentStateTest& test, DocumentState& state) {
                       const auto processing = test.process({}, {o});
                       ASSERT_TRUE(state.take_other_topic(processing.generation, {o}, {"altri"}));
                   },
                   {},
                   {o},
                   false,
                   false,
                   nullptr},
        ChangeCase{"AfterAFailedProcessing",
                   [](DocumentStateTest& test, DocumentState& state) {
                       const auto processing = test.process({}, {o});
                       ASSERT_TRUE(state.take_other_topic(processing.generation, {o}, {"altri"}));
                       state.other_files.push_back(b);
                       ASSERT_TRUE(state.fail_processing(state.start_processing()));
                   },
                   {},
                   {o},
                   true,
                   false,
                   nullptr},
        ChangeCase{"AfterASavedConfiguration",
                   [](DocumentStateTest& test, DocumentState& state) {
                       test.process_and_detect({a}, {}, "A");
                       state.configuration_saved();
                   },
                   {a},
                   {},
                   true,
                   false,
                   nullptr},
        ChangeCase{"AfterAReset",
                   [](DocumentStateTest& test, DocumentState& state) {
                       test.process_and_detect({a}, {}, "A");
                       state.loaded_files.clear();
                       state.reset();
                   },
                   {a},
                   {},
                   true,
                   false,
                   nullptr}),
    [](const testing::TestParamInfo<ChangeCase>& case_info) { return std::string(case_info.param.name); });

TEST_F(DocumentStateTest, AFailedProcessingPutsBothSetsBackToTheLastSuccessfulOne)
{
    process({a}, {o});
    // One list grows and the other is emptied, so the rollback has to undo an addition and a
    // removal alike.
    state.loaded_files.push_back(b);
    state.other_files.clear();
    const DocumentState::Processing failing = state.start_processing();
    EXPECT_TRUE(state.processing());

    EXPECT_TRUE(state.fail_processing(failing));
    EXPECT_FALSE(state.processing());
    EXPECT_EQ(state.loaded_files, Paths{a});
    EXPECT_EQ(state.other_files, Paths{o});
    // The stored text still comes from the processing of {a}; a failed one leaves it alone.
    EXPECT_EQ(state.corpus_text, "corpus di 1");
}

TEST_F(DocumentStateTest, OutcomesOfAnOlderGenerationWriteNothing)
{
    process({a}, {});
    state.loaded_files.push_back(b);
    // The older processing holds {a, b} and the newer one {b}. Starting the newer one makes the
    // older one's outcome void, whether it succeeds or fails.
    const DocumentState::Processing older = state.start_processing();
    state.loaded_files = {b};
    const DocumentState::Processing newer = state.start_processing();

    // The older one's rollback would drop the path that the newer one extracts.
    EXPECT_FALSE(state.fail_processing(older));
    EXPECT_EQ(state.loaded_files, Paths{b});
    EXPECT_FALSE(state.finish_processing(older, extraction_of(older)));
    // The older extraction would have written "corpus di 2".
    EXPECT_EQ(state.corpus_text, "corpus di 1");
    EXPECT_TRUE(state.finish_processing(newer, extraction_of(newer)));
    // The newer text is also "corpus di 1", the same as before, so the record's path is what
    // proves that the new result was stored.
    EXPECT_EQ(state.doc_stats.at(0).filepath, b);
}

// A detection answer that arrives after the sets moved on.
struct StaleCase {
    const char* name;
    // Runs between the question and its answer, and has to make the generation that was noted
    // before it outdated.
    std::function<void(DocumentState&)> move_on;
};

class StaleDetection : public DocumentStateTest, public testing::WithParamInterface<StaleCase> {};

TEST_P(StaleDetection, RecordsNothing)
{
    process({a}, {o});
    // Noted before the state moves on, as a request sent at this moment would carry it.
    const DocumentState::Generation asked = state.generation();
    GetParam().move_on(state);
    // Copied after the move, which may change these lists by itself; only the late answers below
    // must leave them alone.
    const Paths lg_before = state.last_analyzed_lg_files;
    const Paths other_before = state.last_analyzed_other_files;

    // All four ways to report a detection are refused, including the two that say a set has no
    // documents.
    EXPECT_FALSE(state.take_guideline_topic(asked, {a}, {"A", "dettagli A"}));
    EXPECT_FALSE(state.take_other_topic(asked, {o}, {"altri"}));
    EXPECT_FALSE(state.take_no_guidelines(asked));
    EXPECT_FALSE(state.take_no_other_documents(asked));
    EXPECT_EQ(state.last_analyzed_lg_files, lg_before);
    EXPECT_EQ(state.last_analyzed_other_files, other_before);

    // Nor does it count as a description to show again.
    state.loaded_files = {a};
    state.other_files = {o};
    const DocumentState::Processing next = state.start_processing();
    // Had a late answer been remembered, {a} or {o} would count as described here and the flag
    // would be false.
    EXPECT_TRUE(next.lg_changed);
    EXPECT_TRUE(next.other_changed);
    EXPECT_FALSE(next.lg_restored);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentState, StaleDetection,
    testing::Values(StaleCase{"AfterAReset",
                              [](DocumentState& state) {
                                  state.loaded_files.clear();
                                  state.other_files.clear();
                                  state.reset();
                              }},
                    StaleCase{"AfterANewProcessing",
                              [](DocumentState& state) {
                                  state.loaded_files.push_back(b);
                                  const auto processing = state.start_processing();
                                  state.finish_processing(processing, extraction_of(processing));
                              }},
                    StaleCase{"AfterASavedConfiguration", [](DocumentState& state) { state.configuration_saved(); }}),
    [](const testing::TestParamInfo<StaleCase>& case_info) { return std::string(case_info.param.name); });

TEST_F(DocumentStateTest, CurrentDetectionAnswersRecordTheListTheyDescribe)
{
    const DocumentState::Processing processing = process({a}, {o});
    EXPECT_TRUE(state.take_guideline_topic(processing.generation, {a}, {"A", "dettagli A"}));
    EXPECT_TRUE(state.take_other_topic(processing.generation, {o}, {"altri"}));
    EXPECT_EQ(state.last_analyzed_lg_files, Paths{a});
    EXPECT_EQ(state.last_analyzed_other_files, Paths{o});

    process({}, {o});
    // With no guidelines there is no topic to store, but the answer still has to replace {a} as
    // the last analyzed list with an empty one.
    EXPECT_TRUE(state.take_no_guidelines(state.generation()));
    EXPECT_TRUE(state.last_analyzed_lg_files.empty());
    process({b}, {});
    EXPECT_TRUE(state.take_no_other_documents(state.generation()));
    EXPECT_TRUE(state.last_analyzed_other_files.empty());
}

TEST_F(DocumentStateTest, ASavedConfigurationForgetsWhatTheServiceSaid)
{
    process_and_detect({a}, {}, "A");
    const DocumentState::Generation before = state.generation();
    state.configuration_saved();
    // The new generation is what turns away answers to questions asked before the save. Loaded
    // files and extracted text stay as they were.
    EXPECT_NE(state.generation(), before);
    EXPECT_TRUE(state.last_analyzed_lg_files.empty());
    EXPECT_EQ(state.loaded_files, Paths{a});
    EXPECT_EQ(state.corpus_text, "corpus di 1");
}

}  // namespace

namespace {

// A reopened piece of work: the kept descriptions come back with no new one asked for, while a
// set kept without one is described anew.
TEST_F(DocumentStateTest, RestoredListsShowTheirKeptDescriptionsAndAskOnlyForTheOthers)
{
    state.restore({a, b}, {o}, DocumentState::GuidelineTopic{"Tema", "Dettagli"}, std::nullopt);
    EXPECT_EQ(state.loaded_files, (Paths{a, b}));
    EXPECT_EQ(state.other_files, (Paths{o}));
    const DocumentState::Processing processing = state.start_processing();
    EXPECT_FALSE(processing.lg_changed);
    ASSERT_TRUE(processing.lg_restored.has_value());
    EXPECT_EQ(processing.lg_restored->title, "Tema");
    EXPECT_EQ(processing.lg_restored->details, "Dettagli");
    EXPECT_TRUE(processing.other_changed);
    ASSERT_TRUE(state.finish_processing(processing, extraction_of(processing)));

    // Back at the restored list after a change, its description is shown again.
    state.remove(Set::guidelines, b);
    const DocumentState::Processing changed = state.start_processing();
    EXPECT_TRUE(changed.lg_changed);
    ASSERT_TRUE(state.finish_processing(changed, extraction_of(changed)));
    state.add(Set::guidelines, {b});
    const DocumentState::Processing back = state.start_processing();
    EXPECT_FALSE(back.lg_changed);
    ASSERT_TRUE(back.lg_restored.has_value());
    EXPECT_EQ(back.lg_restored->title, "Tema");
}

}  // namespace
