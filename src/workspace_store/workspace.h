#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace workspace_store {

// A document an answer was made from, by the hash of the text it had then.
struct DocumentMark {
    std::string path;
    std::string text_hash;

    bool operator==(const DocumentMark&) const = default;
};

// A model's answer exactly as it was sent, with what made it.
struct SavedAnswer {
    std::string text;
    std::string model;
    std::int64_t made_at = 0;  // seconds since the epoch
    std::vector<DocumentMark> documents;
    // The line that stood above the answer when it came (the pages it was based on, the parts it was
    // made in), as it was shown; empty when there was none.
    std::string note;

    bool operator==(const SavedAnswer&) const = default;
};

struct ChatTurn {
    std::string question;
    SavedAnswer answer;

    bool operator==(const ChatTurn&) const = default;
};

// Everything of one piece of work that outlives the window.
struct Workspace {
    std::int64_t id = 0;
    std::string name;
    std::int64_t changed_at = 0;  // seconds since the epoch
    std::vector<std::string> guideline_files;
    std::vector<std::string> other_files;
    std::map<std::string, SavedAnswer> panes;  // by the pane's key
    std::vector<ChatTurn> chat;
    std::string topic_title;
    std::string guidelines_overview;
    std::string other_overview;

    bool operator==(const Workspace&) const = default;
};

// A row of the list of workspaces.
struct WorkspaceSummary {
    std::int64_t id = 0;
    std::string name;
    std::int64_t changed_at = 0;
    std::int64_t document_count = 0;
};

}  // namespace workspace_store
