#include "workspace_store/sqlite_database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <utility>

namespace workspace_store {

namespace {

// Long enough for another window's save to end; a writer never holds the lock longer.
constexpr int busy_timeout_ms = 5000;

// What a log emptied by a checkpoint keeps of its file for the next writes.
constexpr std::int64_t log_size_limit_bytes = std::int64_t{4} << 20;

// The path as a URI: every byte but the unreserved ones and the slash is escaped.
std::string uri_of(const std::filesystem::path& file)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char byte : file.string()) {
        if (std::isalnum(byte) != 0 || byte == '/' || byte == '-' || byte == '_' || byte == '.' || byte == '~') {
            uri += static_cast<char>(byte);
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xF];
        }
    }
    return uri;
}

// A reader of a database in write-ahead mode needs the shared-memory file beside it, and makes it
// when it is missing. Where the folder takes no new file and the last writer removed it, or where
// the file is not the user's to write (a file made there would be left to its owner), the file is
// read as one nobody changes: a save by its owner meanwhile is not seen, and nothing is written;
// unless a log holds commits, which would then be missing.
int open_read_only(const std::filesystem::path& file, sqlite3** handle)
{
    constexpr int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (::access(file.c_str(), W_OK) == 0) {
        const int opened = sqlite3_open_v2((uri_of(file) + "?mode=ro").c_str(), handle, flags, nullptr);
        if (opened == SQLITE_OK
            && sqlite3_exec(*handle, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK) {
            return SQLITE_OK;
        }
        sqlite3_close(*handle);
        *handle = nullptr;
    }
    // Commits still in a log that cannot be read would be missing from what is shown.
    std::error_code unknown;
    std::filesystem::path log = file;
    log += "-wal";
    const std::uintmax_t logged = std::filesystem::file_size(log, unknown);
    if (!unknown && logged > 0) {
        return SQLITE_CANTOPEN;
    }
    return sqlite3_open_v2((uri_of(file) + "?immutable=1").c_str(), handle, flags, nullptr);
}

}  // namespace

bool StorageError::damaged() const
{
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string StorageError::reason() const
{
    if (!explanation_.empty()) {
        return explanation_;
    }
    const char* said = nullptr;
    switch (code & 0xFF) {
    case SQLITE_FULL:
        said = "il disco è pieno";
        break;
    case SQLITE_READONLY:
        said = "l'archivio si può solo leggere";
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        said = "permesso negato";
        break;
    case SQLITE_CANTOPEN:
        said = "il file non si può aprire";
        break;
    case SQLITE_IOERR:
        said = "errore di lettura o scrittura sul disco";
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        said = "l'archivio è occupato da un'altra finestra del programma";
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        said = "l'archivio è danneggiato";
        break;
    default:
        return what();
    }
    return std::string(said) + " (" + what() + ")";
}

Database::Database(const std::filesystem::path& file, Access access)
{
    const bool existed = std::filesystem::exists(file);
    // The library would open such a file for reading and make its logs beside it, owned by this user.
    if (access == Access::read_write && existed && ::access(file.c_str(), W_OK) != 0) {
        throw StorageError("attempt to write a readonly database", SQLITE_READONLY);
    }
    const int opened = access == Access::read_write
                           ? sqlite3_open_v2(file.c_str(), &handle_,
                                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
                           : open_read_only(file, &handle_);
    if (opened != SQLITE_OK) {
        const std::string message = handle_ != nullptr ? sqlite3_errmsg(handle_) : sqlite3_errstr(opened);
        sqlite3_close(handle_);
        handle_ = nullptr;
        throw StorageError(message, opened);
    }
    sqlite3_extended_result_codes(handle_, 1);
    // The log files take the database file's permissions, so this covers them too.
    if (!existed && access == Access::read_write) {
        ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
    }
    try {
        sqlite3_busy_timeout(handle_, busy_timeout_ms);
        if (access == Access::read_write) {
            // Reading the mode is the first access to the file's header: a file that is no database fails here.
            execute("PRAGMA journal_mode=WAL");
            execute("PRAGMA journal_size_limit=" + std::to_string(log_size_limit_bytes));
        } else {
            execute("PRAGMA schema_version");
        }
        execute("PRAGMA foreign_keys=ON");
        execute("PRAGMA synchronous=NORMAL");
    } catch (...) {
        sqlite3_close(handle_);
        throw;
    }
}

Database::~Database() { sqlite3_close(handle_); }

void Database::fail(int code) const { throw StorageError(sqlite3_errmsg(handle_), code); }

void Database::execute(std::string_view sql)
{
    Statement statement(*this, sql);
    while (statement.step()) {
    }
}

Statement Database::prepare(std::string_view sql) { return Statement(*this, sql); }

std::int64_t Database::last_insert_id() const { return sqlite3_last_insert_rowid(handle_); }

std::string Database::quick_check()
{
    Statement check(*this, "PRAGMA quick_check");
    return check.step() ? check.text(0) : std::string("nessun risultato");
}

int Database::user_version()
{
    Statement version(*this, "PRAGMA user_version");
    version.step();
    return static_cast<int>(version.integer(0));
}

void Database::migrate(const std::vector<std::string>& steps)
{
    const int current = user_version();
    if (current > static_cast<int>(steps.size())) {
        throw StorageError("versione dell'archivio più recente del programma", SQLITE_MISMATCH);
    }
    for (std::size_t step = static_cast<std::size_t>(current); step < steps.size(); ++step) {
        in_transaction([&] {
            // Read again inside the lock: another process may have migrated meanwhile.
            if (user_version() > static_cast<int>(step)) {
                return;
            }
            const int result = sqlite3_exec(handle_, steps[step].c_str(), nullptr, nullptr, nullptr);
            if (result != SQLITE_OK) {
                fail(result);
            }
            execute("PRAGMA user_version=" + std::to_string(step + 1));
        });
    }
}

void Database::in_transaction(const std::function<void()>& work)
{
    execute("BEGIN IMMEDIATE");
    try {
        work();
        execute("COMMIT");
    } catch (...) {
        sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool Database::read_only() const { return sqlite3_db_readonly(handle_, "main") == 1; }

void Database::checkpoint()
{
    if (!read_only()) {
        sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
}

Statement::Statement(Database& database, std::string_view sql) : database_(&database)
{
    const int prepared = sqlite3_prepare_v2(database.handle(), sql.data(), static_cast<int>(sql.size()), &statement_,
                                            nullptr);
    if (prepared != SQLITE_OK) {
        throw StorageError(sqlite3_errmsg(database.handle()), prepared);
    }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement::Statement(Statement&& other) noexcept
    : database_(other.database_),
      statement_(std::exchange(other.statement_, nullptr))
{}

Statement& Statement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view text)
{
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Statement& Statement::bind_blob(int index, std::string_view bytes)
{
    sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind_null(int index)
{
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool Statement::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    throw StorageError(sqlite3_errmsg(database_->handle()), result);
}

void Statement::run()
{
    while (step()) {
    }
    reset();
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Statement::text(int column) const
{
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes == nullptr ? std::string() : std::string(bytes, static_cast<std::size_t>(size));
}

bool Statement::is_null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

void make_private_folder(const std::filesystem::path& folder)
{
    std::error_code made;
    if (std::filesystem::create_directories(folder, made)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
        return;
    }
    if (!std::filesystem::is_directory(folder)) {
        throw std::filesystem::filesystem_error("create_directories", folder, made);
    }
    // Another user's folder, or one on a read-only disk, is used as it is.
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::group_all | std::filesystem::perms::others_all,
                                 std::filesystem::perm_options::remove, ignored);
}

std::filesystem::path set_aside(const std::filesystem::path& file)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    std::filesystem::path aside = file;
    aside += std::string(".danneggiato-") + stamp;
    for (int attempt = 2; std::filesystem::exists(aside); ++attempt) {
        aside = file;
        aside += std::string(".danneggiato-") + stamp + "-" + std::to_string(attempt);
    }
    std::filesystem::rename(file, aside);
    for (const char* log : {"-wal", "-shm"}) {
        std::filesystem::path log_file = file;
        log_file += log;
        std::filesystem::path log_aside = aside;
        log_aside += log;
        std::error_code ignored;
        std::filesystem::rename(log_file, log_aside, ignored);
    }
    return aside;
}

}  // namespace workspace_store
