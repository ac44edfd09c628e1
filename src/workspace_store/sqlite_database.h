#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace workspace_store {

// A failure of the database library, with its result code.
class StorageError : public std::runtime_error {
public:
    StorageError(const std::string& what, int result_code, std::string explanation = {})
        : std::runtime_error(what),
          code(result_code),
          explanation_(std::move(explanation))
    {}
    // The file is not a database, or its pages do not hold together.
    bool damaged() const;
    // What went wrong, in Italian, with the library's own words after it.
    std::string reason() const;
    int code;

private:
    std::string explanation_;
};

class Statement;

// One connection to an SQLite file: write-ahead log, foreign keys, and a wait for the other
// process's lock instead of an immediate "busy".
class Database {
public:
    enum class Access { read_write, read_only };

    // For writing, creates the file, readable by its owner alone, when it does not exist. Read only,
    // the file is read where its folder takes no new file (a log beside it) too; nothing is written.
    explicit Database(const std::filesystem::path& file, Access access = Access::read_write);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void execute(std::string_view sql);
    Statement prepare(std::string_view sql);
    std::int64_t last_insert_id() const;
    // "ok" or what the check found first.
    std::string quick_check();

    int user_version();
    // Runs each step after the file's version in a transaction of its own, and sets the version to
    // its number. Throws when the file is newer than the last step.
    void migrate(const std::vector<std::string>& steps);

    // Runs `work` in a transaction that takes the write lock at once: either all of it is
    // committed or none of it.
    void in_transaction(const std::function<void()>& work);

    // True when nothing can be written through this connection, asked for or not.
    bool read_only() const;
    // Writes the log into the file and empties it, so that no log stays at the size of the largest
    // write. A reader in another process may keep it from completing: it is then done at a later one.
    void checkpoint();

    sqlite3* handle() const { return handle_; }

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* handle_ = nullptr;
};

// A prepared statement; values are bound by their 1-based index.
class Statement {
public:
    Statement(Database& database, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view text);
    Statement& bind_blob(int index, std::string_view bytes);
    Statement& bind_null(int index);
    // True while there is a row to read.
    bool step();
    // Steps to the end; for statements that return no rows.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    bool is_null(int column) const;

private:
    Database* database_;
    sqlite3_stmt* statement_ = nullptr;
};

// The folder, with its parents as needed, closed to other users. An existing folder keeps the
// owner's own rights: one made read-only stays so.
void make_private_folder(const std::filesystem::path& folder);

// Moves the database file and its log files aside under a name holding the date and time;
// returns the new path of the database file.
std::filesystem::path set_aside(const std::filesystem::path& file);

}  // namespace workspace_store
