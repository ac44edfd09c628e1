#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace workspace_store {

// The claim of one process on one workspace, held as an advisory lock on a file of its own. The
// system lets go of it when the process ends, however it ends, so a crash leaves no stale claim.
class WorkspaceLock {
public:
    // The lock, or nothing when another holder (another process, or another lock of this one) has it.
    static std::optional<WorkspaceLock> try_take(const std::filesystem::path& folder, std::int64_t workspace);

    ~WorkspaceLock();
    WorkspaceLock(WorkspaceLock&& other) noexcept;
    WorkspaceLock& operator=(WorkspaceLock&& other) noexcept;
    WorkspaceLock(const WorkspaceLock&) = delete;
    WorkspaceLock& operator=(const WorkspaceLock&) = delete;

private:
    explicit WorkspaceLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

}  // namespace workspace_store
