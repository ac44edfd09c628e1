#include "workspace_store/workspace_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "workspace_store/sqlite_database.h"

namespace workspace_store {

std::optional<WorkspaceLock> WorkspaceLock::try_take(const std::filesystem::path& folder, std::int64_t workspace)
{
    make_private_folder(folder);
    const std::filesystem::path file = folder / ("lavoro-" + std::to_string(workspace) + ".lock");
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return std::nullopt;
    }
    // One open file per claim: a second claim in the same process conflicts like another process's.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return std::nullopt;
    }
    return WorkspaceLock(descriptor);
}

WorkspaceLock::~WorkspaceLock()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

WorkspaceLock::WorkspaceLock(WorkspaceLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

WorkspaceLock& WorkspaceLock::operator=(WorkspaceLock&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

}  // namespace workspace_store
