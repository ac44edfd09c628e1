#pragma once

#include <filesystem>

namespace workspace_store {

// The program's name as its per-user folders are named after it; the window and the tools set it
// as the application's name so that they share the same files.
inline constexpr char application_name[] = "Clinical Veltaris";

// In the user's data folder: the workspaces, and the claims of the windows that have them open.
std::filesystem::path workspace_database_file();
std::filesystem::path workspace_lock_folder();
// In the user's cache folder.
std::filesystem::path document_cache_file();

}  // namespace workspace_store
