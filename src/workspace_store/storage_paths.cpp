#include "workspace_store/storage_paths.h"

#include <QStandardPaths>

namespace workspace_store {

namespace {

std::filesystem::path location(QStandardPaths::StandardLocation kind)
{
    return std::filesystem::path(QStandardPaths::writableLocation(kind).toStdString());
}

}  // namespace

std::filesystem::path workspace_database_file() { return location(QStandardPaths::AppDataLocation) / "lavori.sqlite"; }

std::filesystem::path workspace_lock_folder() { return location(QStandardPaths::AppDataLocation) / "lavori-aperti"; }

std::filesystem::path document_cache_file() { return location(QStandardPaths::CacheLocation) / "documenti.sqlite"; }

}  // namespace workspace_store
