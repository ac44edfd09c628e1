#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document_processor/document_stats.h"

// The two document sets of the window and what is known about them, kept apart from the widgets.
//
// Processings and topic detections run in the background while the user goes on working, so
// their results may arrive after the sets have moved on. Every change that makes earlier results
// meaningless (a processing, a reset, a saved configuration) starts a new generation; a result
// carries the generation it started from and is taken only while that generation is current.
//
// The path lists, corpora, records and last-analysed lists are plain members because the window
// shows them under these names and its tests set them directly.
class DocumentState final {
public:
    using Paths = std::vector<std::string>;
    using Records = std::vector<document_processor::DocumentStats>;
    using Generation = std::uint64_t;
    enum class Set { guidelines, other };

    // The service's title and overview for one exact guideline path list, as they were shown.
    struct GuidelineTopic {
        std::string title;
        std::string details;
    };
    // The service's overview for one exact other-document path list, as it was shown.
    struct OtherTopic {
        std::string details;
    };

    // What a processing starts from, handed back with its outcome.
    struct Processing {
        Generation generation = 0;
        Paths lg_files;
        Paths other_files;
        bool lg_changed = false;
        bool other_changed = false;
        // A set back at a path list that the service has already described: what to show again
        // at once, with no new request.
        std::optional<GuidelineTopic> lg_restored;
        std::optional<OtherTopic> other_restored;
    };

    struct Extraction {
        std::string corpus;
        Records stats;
        std::string other_corpus;
        Records other_stats;
    };

    Paths loaded_files;
    std::string corpus_text;
    Records doc_stats;
    Paths other_files;
    Records other_stats;
    std::string other_corpus_text;
    Paths last_analyzed_lg_files;
    Paths last_analyzed_other_files;

    Paths& files(Set set) { return set == Set::guidelines ? loaded_files : other_files; }
    bool empty() const { return loaded_files.empty() && other_files.empty(); }

    // Appends the paths that the set does not hold yet, in order; true when any was appended.
    bool add(Set set, const Paths& paths);
    // True when the path was in the set.
    bool remove(Set set, const std::string& path);
    // Empties the set with its corpus and records.
    void clear(Set set);

    // Both sets are empty: everything known about them is forgotten.
    void reset();

    // Sets the path lists of a saved piece of work, with the service's descriptions kept for them,
    // so that processing them shows those descriptions and asks for none. A set without a kept
    // description counts as changed.
    void restore(const Paths& lg_files, const Paths& other, const std::optional<GuidelineTopic>& lg_topic,
                 const std::optional<OtherTopic>& other_topic);

    // Fixes what changed since the service last described each set, and starts a new generation.
    Processing start_processing();
    bool processing() const { return processing_; }
    // Stores the extraction; false, storing nothing, when a newer generation has begun meanwhile.
    bool finish_processing(const Processing& processing, Extraction extraction);
    // Puts both sets back to the lists of the last successful processing, so that an unreadable
    // new file does not stay in a set without a row; false, changing nothing, when stale.
    bool fail_processing(const Processing& processing);

    // Topic detection answers, each taken only while its generation is current; false otherwise.
    bool take_guideline_topic(Generation generation, const Paths& analysed, GuidelineTopic topic);
    bool take_no_guidelines(Generation generation);
    bool take_other_topic(Generation generation, const Paths& analysed, OtherTopic topic);
    bool take_no_other_documents(Generation generation);

    // A new key: every set is to be described again, and answers still on their way are stale.
    void configuration_saved();

    Generation generation() const { return generation_; }
    bool is_current(Generation generation) const { return generation == generation_; }

private:
    template <typename Topic>
    struct SetMemory {
        Paths processed;                 // the list of the last successful processing
        std::optional<Paths> described;  // the list that the banner's texts for this set describe
        std::map<Paths, Topic> topics;   // the service's descriptions, by the exact list described
    };

    template <typename Topic>
    static bool fix_change(const Paths& files, Paths& last_analyzed, SetMemory<Topic>& memory,
                           std::optional<Topic>& restored);

    Generation generation_ = 0;
    bool processing_ = false;
    SetMemory<GuidelineTopic> guidelines_{{}, Paths{}, {}};
    SetMemory<OtherTopic> other_{{}, Paths{}, {}};
};
