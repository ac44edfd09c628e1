#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workspace_store/workspace.h"
#include "workspace_store/workspace_lock.h"
#include "workspace_store/workspace_store.h"

class QTimer;

// What the window keeps of the open workspace beside its widgets: the store, the claim on the
// workspace, and the answers with the details they were made with.
struct WorkspaceSession {
    // Absent when the store could not be opened: the window works, and nothing is saved.
    std::unique_ptr<workspace_store::WorkspaceStore> store;
    // The store takes no writes (its file or folder): workspaces are shown and reopened, none saved.
    bool store_read_only = false;
    // The failure of the present run of failed saves was told; a save that succeeds ends the run.
    bool failure_told = false;
    std::int64_t id = 0;
    std::string name;
    // Absent while another window has the workspace: then nothing is saved.
    std::optional<workspace_store::WorkspaceLock> lock;
    std::map<std::string, workspace_store::SavedAnswer> panes;  // by pane key
    std::vector<workspace_store::ChatTurn> chat;
    // Listed paths that the opening of the workspace did not read: gone, failing to read, or left when
    // the reading was stopped. They stay in the saved lists until taken off or read again.
    std::vector<std::string> unread_guidelines;
    std::vector<std::string> unread_other;
    // A workspace being opened, until its documents are read and its answers shown.
    std::optional<workspace_store::Workspace> opening;
    QTimer* save_timer = nullptr;

    bool saving() const { return store && !store_read_only && lock && !opening; }
};
