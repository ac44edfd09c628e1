#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace workspace_store {

// A failure of the database library, with its result code.
class StorageError : public std::runtime_error {
public:
    StorageError(const std::string& what, int result_code) : std::runtime_error(what), code(result_code) {}
    // The file is not a database, or its pages do not hold together.
    bool damaged() const;
    int code;
};

class Statement;

// One connection to an SQLite file: write-ahead log, foreign keys, and a wait for the other
// process's lock instead of an immediate "busy".
class Database {
public:
    // Creates the file, readable by its owner alone, when it does not exist.
    explicit Database(const std::filesystem::path& file);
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

// The folder made private to the user, with its parents as needed.
void make_private_folder(const std::filesystem::path& folder);

// Moves the database file and its log files aside under a name holding the date and time;
// returns the new path of the database file.
std::filesystem::path set_aside(const std::filesystem::path& file);

}  // namespace workspace_store
