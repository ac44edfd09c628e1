#include "app/documents/document_state.h"

#include <algorithm>
#include <utility>

bool DocumentState::add(Set set, const Paths& paths)
{
    Paths& target = files(set);
    bool added = false;
    for (const std::string& path : paths) {
        if (std::find(target.begin(), target.end(), path) == target.end()) {
            target.push_back(path);
            added = true;
        }
    }
    return added;
}

bool DocumentState::remove(Set set, const std::string& path)
{
    Paths& target = files(set);
    const auto found = std::find(target.begin(), target.end(), path);
    if (found == target.end()) {
        return false;
    }
    target.erase(found);
    return true;
}

void DocumentState::clear(Set set)
{
    if (set == Set::guidelines) {
        loaded_files.clear();
        corpus_text.clear();
        doc_stats.clear();
        guidelines_.processed.clear();
    } else {
        other_files.clear();
        other_corpus_text.clear();
        other_stats.clear();
        other_.processed.clear();
    }
}

void DocumentState::reset()
{
    ++generation_;
    corpus_text.clear();
    other_corpus_text.clear();
    doc_stats.clear();
    other_stats.clear();
    // Otherwise loading the same files again would count as no change and leave an empty banner.
    last_analyzed_lg_files.clear();
    last_analyzed_other_files.clear();
    guidelines_ = {{}, Paths{}, {}};
    other_ = {{}, Paths{}, {}};
}

void DocumentState::restore(const Paths& lg_files, const Paths& other, const std::optional<GuidelineTopic>& lg_topic,
                            const std::optional<OtherTopic>& other_topic)
{
    loaded_files = lg_files;
    other_files = other;
    if (lg_topic) {
        last_analyzed_lg_files = lg_files;
        guidelines_.topics.insert_or_assign(lg_files, *lg_topic);
    }
    if (other_topic) {
        last_analyzed_other_files = other;
        other_.topics.insert_or_assign(other, *other_topic);
    }
}

template <typename Topic>
bool DocumentState::fix_change(const Paths& files, Paths& last_analyzed, SetMemory<Topic>& memory,
                               std::optional<Topic>& restored)
{
    const auto known = memory.topics.find(files);
    if (known != memory.topics.end()) {
        if (memory.described != files) {
            restored = known->second;
            memory.described = files;
        }
        last_analyzed = files;
        return false;
    }
    // Unchanged against the service's last answer, yet the banner describes another list (a
    // detection that failed, a failed processing): the set is described anew.
    return files != last_analyzed || memory.described != files;
}

DocumentState::Processing DocumentState::start_processing()
{
    ++generation_;
    processing_ = true;
    Processing processing;
    processing.generation = generation_;
    processing.lg_files = loaded_files;
    processing.other_files = other_files;
    processing.lg_changed = fix_change(loaded_files, last_analyzed_lg_files, guidelines_, processing.lg_restored);
    processing.other_changed = fix_change(other_files, last_analyzed_other_files, other_, processing.other_restored);
    return processing;
}

bool DocumentState::finish_processing(const Processing& processing, Extraction extraction)
{
    processing_ = false;
    if (!is_current(processing.generation)) {
        return false;
    }
    corpus_text = std::move(extraction.corpus);
    doc_stats = std::move(extraction.stats);
    other_corpus_text = std::move(extraction.other_corpus);
    other_stats = std::move(extraction.other_stats);
    guidelines_.processed = processing.lg_files;
    other_.processed = processing.other_files;
    if (processing.lg_changed) {
        guidelines_.described = processing.lg_files;
    }
    if (processing.other_changed) {
        other_.described = processing.other_files;
    }
    return true;
}

bool DocumentState::fail_processing(const Processing& processing)
{
    processing_ = false;
    if (!is_current(processing.generation)) {
        return false;
    }
    loaded_files = guidelines_.processed;
    other_files = other_.processed;
    // The banner now shows the failure, which describes no list.
    guidelines_.described.reset();
    other_.described.reset();
    return true;
}

bool DocumentState::take_guideline_topic(Generation generation, const Paths& analysed, GuidelineTopic topic)
{
    if (!is_current(generation)) {
        return false;
    }
    last_analyzed_lg_files = analysed;
    guidelines_.described = analysed;
    guidelines_.topics.insert_or_assign(analysed, std::move(topic));
    return true;
}

bool DocumentState::take_no_guidelines(Generation generation)
{
    if (!is_current(generation)) {
        return false;
    }
    last_analyzed_lg_files.clear();
    guidelines_.described = Paths{};
    return true;
}

bool DocumentState::take_other_topic(Generation generation, const Paths& analysed, OtherTopic topic)
{
    if (!is_current(generation)) {
        return false;
    }
    last_analyzed_other_files = analysed;
    other_.described = analysed;
    other_.topics.insert_or_assign(analysed, std::move(topic));
    return true;
}

bool DocumentState::take_no_other_documents(Generation generation)
{
    if (!is_current(generation)) {
        return false;
    }
    last_analyzed_other_files.clear();
    other_.described = Paths{};
    return true;
}

void DocumentState::configuration_saved()
{
    ++generation_;
    last_analyzed_lg_files.clear();
    last_analyzed_other_files.clear();
    guidelines_.topics.clear();
    other_.topics.clear();
}
