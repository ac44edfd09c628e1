#pragma once

#include "app/frame/veltaris_app.h"
#include "config_manager/config_record.h"

// The window's state that no widget shows, for the tests that check it or set it up: the document
// sets, the usage monitor's counts, the settings, the clock and the reader the window calls. The
// window names this class its friend; its widgets are found by their object names instead.
class WindowProbe {
public:
    explicit WindowProbe(VeltarisApp& window) : window_(window) {}

    const config_manager::ConfigRecord& config() const { return *window_.config_; }
    auto& loaded_files() const { return window_.loaded_files; }
    auto& corpus_text() const { return window_.corpus_text; }
    auto& doc_stats() const { return window_.doc_stats; }
    auto& other_stats() const { return window_.other_stats; }
    auto& other_corpus_text() const { return window_.other_corpus_text; }
    auto& last_analyzed_lg_files() const { return window_.last_analyzed_lg_files; }
    auto& last_analyzed_other_files() const { return window_.last_analyzed_other_files; }
    auto& api_call_timestamps() const { return window_.api_call_timestamps; }
    auto& api_token_usage() const { return window_.api_token_usage; }
    auto& total_api_calls() const { return window_.total_api_calls; }
    auto& cooldown_remaining() const { return window_.cooldown_remaining; }
    auto& cooldown_active() const { return window_.cooldown_active; }
    auto& only_drugs_var() const { return window_.only_drugs_var; }
    auto& ocr_var() const { return window_.ocr_var; }
    auto& wall_clock() const { return window_.wall_clock; }
    auto& read_document_sets() const { return window_.read_document_sets; }

private:
    VeltarisApp& window_;
};
