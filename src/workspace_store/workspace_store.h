#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workspace_store/sqlite_database.h"
#include "workspace_store/workspace.h"

namespace workspace_store {

// Every workspace of the user, in one database file. Each save replaces the workspace's rows in
// one transaction, so a cut at any moment leaves the last committed save whole.
class WorkspaceStore {
public:
    // Opens or creates the file and brings its schema up to date; read only, the file must be of
    // the present schema. Throws StorageError.
    explicit WorkspaceStore(const std::filesystem::path& file, Database::Access access = Database::Access::read_write);

    // A new, empty workspace with that name.
    Workspace create(const std::string& name, std::int64_t now);
    std::optional<Workspace> load(std::int64_t id);
    // Stores everything of the workspace under its id, and its change time.
    void save(const Workspace& workspace);
    void rename(std::int64_t id, const std::string& name);
    void remove(std::int64_t id);
    // Newest change first.
    std::vector<WorkspaceSummary> list();

    std::optional<std::int64_t> last_opened();
    void set_last_opened(std::int64_t id);

    // Nothing can be saved: the file or its folder takes no writes.
    bool read_only() const { return database_.read_only(); }
    // Leaves no log beside the file at the size of the last save.
    void checkpoint() { database_.checkpoint(); }

    Database& database() { return database_; }

private:
    Database database_;
};

// The store of the file, or a new one in its place when the file is damaged (it opens and fails
// its check), or the file read only when it cannot be written.
struct OpenedStore {
    std::unique_ptr<WorkspaceStore> store;
    // Where the damaged file was moved, when it was.
    std::optional<std::filesystem::path> set_aside;
};
// Throws StorageError, with the reason in Italian, when the file cannot be read: it is then left as
// it is, whoever it belongs to.
OpenedStore open_workspace_store(const std::filesystem::path& file);

// The steps from an empty file to each schema version, in order.
const std::vector<std::string>& workspace_schema();

}  // namespace workspace_store
