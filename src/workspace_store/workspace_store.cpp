#include "workspace_store/workspace_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace workspace_store {

namespace {

enum class List : std::int64_t { guidelines = 0, other = 1 };

void insert_answer(Database& database, std::int64_t workspace, const std::string* pane, std::int64_t chat_position,
                   const std::string& question, const SavedAnswer& answer)
{
    Statement insert = database.prepare(
        "INSERT INTO answers(workspace_id, pane, chat_position, question, text, model, made_at, note) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, workspace);
    if (pane != nullptr) {
        insert.bind(2, *pane).bind_null(3);
    } else {
        insert.bind_null(2).bind(3, chat_position);
    }
    insert.bind(4, question).bind(5, answer.text).bind(6, answer.model).bind(7, answer.made_at);
    insert.bind(8, answer.note);
    insert.run();
    const std::int64_t answer_id = database.last_insert_id();
    Statement mark = database.prepare(
        "INSERT INTO answer_documents(answer_id, position, path, text_hash) VALUES (?, ?, ?, ?)");
    for (std::size_t position = 0; position < answer.documents.size(); ++position) {
        mark.bind(1, answer_id).bind(2, static_cast<std::int64_t>(position));
        mark.bind(3, answer.documents[position].path).bind(4, answer.documents[position].text_hash);
        mark.run();
    }
}

std::vector<DocumentMark> marks_of(Database& database, std::int64_t answer_id)
{
    std::vector<DocumentMark> marks;
    Statement select = database.prepare(
        "SELECT path, text_hash FROM answer_documents WHERE answer_id = ? ORDER BY position");
    select.bind(1, answer_id);
    while (select.step()) {
        marks.push_back({select.text(0), select.text(1)});
    }
    return marks;
}

// Why the file cannot be used: a file of it (the database or its logs) this user may not read and
// write, with its owner, or else what the library said.
std::string explain_open_failure(const std::filesystem::path& file, const StorageError& error)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string part = file.string() + suffix;
        struct stat status {};
        if (::stat(part.c_str(), &status) != 0 || ::access(part.c_str(), R_OK | W_OK) == 0) {
            continue;
        }
        const std::string name = std::filesystem::path(part).filename().string();
        if (status.st_uid != ::geteuid()) {
            const struct passwd* owner = ::getpwuid(status.st_uid);
            const std::string owner_name = owner != nullptr ? owner->pw_name : std::to_string(status.st_uid);
            return "il file «" + name + "» appartiene all'utente «" + owner_name + "»";
        }
        return "il file «" + name + "» non ha il permesso di lettura e scrittura";
    }
    const std::string folder = file.parent_path().string();
    if (::access(folder.c_str(), W_OK) != 0 && !std::filesystem::exists(file)) {
        return "la cartella «" + folder + "» non consente di scrivere";
    }
    return error.reason();
}

}  // namespace

const std::vector<std::string>& workspace_schema()
{
    static const std::vector<std::string> steps{
        R"sql(
        CREATE TABLE workspaces(
            id INTEGER PRIMARY KEY,
            name TEXT NOT NULL,
            changed_at INTEGER NOT NULL,
            topic_title TEXT NOT NULL DEFAULT '',
            guidelines_overview TEXT NOT NULL DEFAULT '',
            other_overview TEXT NOT NULL DEFAULT '');
        CREATE TABLE documents(
            workspace_id INTEGER NOT NULL REFERENCES workspaces(id) ON DELETE CASCADE,
            list INTEGER NOT NULL,
            position INTEGER NOT NULL,
            path TEXT NOT NULL,
            PRIMARY KEY(workspace_id, list, position));
        CREATE TABLE answers(
            id INTEGER PRIMARY KEY,
            workspace_id INTEGER NOT NULL REFERENCES workspaces(id) ON DELETE CASCADE,
            pane TEXT,
            chat_position INTEGER,
            question TEXT NOT NULL,
            text TEXT NOT NULL,
            model TEXT NOT NULL,
            made_at INTEGER NOT NULL);
        CREATE INDEX answers_of_workspace ON answers(workspace_id);
        CREATE TABLE answer_documents(
            answer_id INTEGER NOT NULL REFERENCES answers(id) ON DELETE CASCADE,
            position INTEGER NOT NULL,
            path TEXT NOT NULL,
            text_hash TEXT NOT NULL,
            PRIMARY KEY(answer_id, position));
        CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
        )sql",
        R"sql(
        ALTER TABLE answers ADD COLUMN note TEXT NOT NULL DEFAULT '';
        )sql",
    };
    return steps;
}

WorkspaceStore::WorkspaceStore(const std::filesystem::path& file, Database::Access access) : database_(file, access)
{
    // A file the library opened for reading alone, since it may not be written, is opened as such.
    if (access == Database::Access::read_write && database_.read_only()) {
        throw StorageError("attempt to write a readonly database", SQLITE_READONLY);
    }
    if (const std::string check = database_.quick_check(); check != "ok") {
        throw StorageError(check, SQLITE_CORRUPT);
    }
    if (database_.read_only() && database_.user_version() != static_cast<int>(workspace_schema().size())) {
        throw StorageError("schema version " + std::to_string(database_.user_version()), SQLITE_READONLY,
                           "l'archivio è di un'altra versione del programma e si può solo leggere");
    }
    database_.migrate(workspace_schema());
}

Workspace WorkspaceStore::create(const std::string& name, std::int64_t now)
{
    Workspace workspace;
    workspace.name = name;
    workspace.changed_at = now;
    database_.in_transaction([&] {
        database_.prepare("INSERT INTO workspaces(name, changed_at) VALUES (?, ?)").bind(1, name).bind(2, now).run();
        workspace.id = database_.last_insert_id();
    });
    return workspace;
}

std::optional<Workspace> WorkspaceStore::load(std::int64_t id)
{
    Workspace workspace;
    // One read transaction, so that a save by another window cannot land between the tables.
    database_.execute("BEGIN");
    try {
        Statement head = database_.prepare(
            "SELECT name, changed_at, topic_title, guidelines_overview, other_overview FROM workspaces WHERE id = ?");
        head.bind(1, id);
        if (!head.step()) {
            database_.execute("COMMIT");
            return std::nullopt;
        }
        workspace.id = id;
        workspace.name = head.text(0);
        workspace.changed_at = head.integer(1);
        workspace.topic_title = head.text(2);
        workspace.guidelines_overview = head.text(3);
        workspace.other_overview = head.text(4);

        Statement documents = database_.prepare(
            "SELECT list, path FROM documents WHERE workspace_id = ? ORDER BY list, position");
        documents.bind(1, id);
        while (documents.step()) {
            (documents.integer(0) == static_cast<std::int64_t>(List::guidelines) ? workspace.guideline_files
                                                                                 : workspace.other_files)
                .push_back(documents.text(1));
        }

        Statement answers = database_.prepare(
            "SELECT id, pane, question, text, model, made_at, note FROM answers WHERE workspace_id = ? "
            "ORDER BY pane IS NOT NULL, chat_position, id");
        answers.bind(1, id);
        while (answers.step()) {
            SavedAnswer answer{answers.text(3), answers.text(4), answers.integer(5),
                               marks_of(database_, answers.integer(0)), answers.text(6)};
            if (answers.is_null(1)) {
                workspace.chat.push_back({answers.text(2), std::move(answer)});
            } else {
                workspace.panes.emplace(answers.text(1), std::move(answer));
            }
        }
        database_.execute("COMMIT");
    } catch (...) {
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return workspace;
}

void WorkspaceStore::save(const Workspace& workspace)
{
    database_.in_transaction([&] {
        Statement head = database_.prepare(
            "UPDATE workspaces SET name = ?, changed_at = ?, topic_title = ?, guidelines_overview = ?, "
            "other_overview = ? WHERE id = ?");
        head.bind(1, workspace.name).bind(2, workspace.changed_at).bind(3, workspace.topic_title);
        head.bind(4, workspace.guidelines_overview).bind(5, workspace.other_overview).bind(6, workspace.id);
        head.run();
        if (sqlite3_changes(database_.handle()) == 0) {
            // Deleted by another window meanwhile: it comes back rather than losing this work.
            Statement insert = database_.prepare("INSERT INTO workspaces(id, name, changed_at) VALUES (?, ?, ?)");
            insert.bind(1, workspace.id).bind(2, workspace.name).bind(3, workspace.changed_at).run();
            head.bind(1, workspace.name).bind(2, workspace.changed_at).bind(3, workspace.topic_title);
            head.bind(4, workspace.guidelines_overview).bind(5, workspace.other_overview).bind(6, workspace.id);
            head.run();
        }
        database_.prepare("DELETE FROM documents WHERE workspace_id = ?").bind(1, workspace.id).run();
        database_.prepare("DELETE FROM answers WHERE workspace_id = ?").bind(1, workspace.id).run();

        Statement document = database_.prepare(
            "INSERT INTO documents(workspace_id, list, position, path) VALUES (?, ?, ?, ?)");
        for (const auto& [list, paths] : {std::pair{List::guidelines, &workspace.guideline_files},
                                          std::pair{List::other, &workspace.other_files}}) {
            for (std::size_t position = 0; position < paths->size(); ++position) {
                document.bind(1, workspace.id).bind(2, static_cast<std::int64_t>(list));
                document.bind(3, static_cast<std::int64_t>(position)).bind(4, (*paths)[position]);
                document.run();
            }
        }
        for (const auto& [pane, answer] : workspace.panes) {
            insert_answer(database_, workspace.id, &pane, 0, {}, answer);
        }
        for (std::size_t position = 0; position < workspace.chat.size(); ++position) {
            insert_answer(database_, workspace.id, nullptr, static_cast<std::int64_t>(position),
                          workspace.chat[position].question, workspace.chat[position].answer);
        }
    });
    database_.checkpoint();
}

void WorkspaceStore::rename(std::int64_t id, const std::string& name)
{
    database_.in_transaction(
        [&] { database_.prepare("UPDATE workspaces SET name = ? WHERE id = ?").bind(1, name).bind(2, id).run(); });
}

void WorkspaceStore::remove(std::int64_t id)
{
    database_.in_transaction([&] { database_.prepare("DELETE FROM workspaces WHERE id = ?").bind(1, id).run(); });
}

std::vector<WorkspaceSummary> WorkspaceStore::list()
{
    std::vector<WorkspaceSummary> rows;
    Statement select = database_.prepare(
        "SELECT w.id, w.name, w.changed_at, (SELECT count(*) FROM documents d WHERE d.workspace_id = w.id) "
        "FROM workspaces w ORDER BY w.changed_at DESC, w.id DESC");
    while (select.step()) {
        rows.push_back({select.integer(0), select.text(1), select.integer(2), select.integer(3)});
    }
    return rows;
}

std::optional<std::int64_t> WorkspaceStore::last_opened()
{
    Statement select = database_.prepare(
        "SELECT w.id FROM settings s JOIN workspaces w ON w.id = CAST(s.value AS INTEGER) "
        "WHERE s.key = 'last_workspace'");
    if (select.step()) {
        return select.integer(0);
    }
    return std::nullopt;
}

void WorkspaceStore::set_last_opened(std::int64_t id)
{
    database_.in_transaction([&] {
        database_.prepare("INSERT OR REPLACE INTO settings(key, value) VALUES ('last_workspace', ?)")
            .bind(1, std::to_string(id))
            .run();
    });
}

OpenedStore open_workspace_store(const std::filesystem::path& file)
{
    make_private_folder(file.parent_path());
    try {
        return {std::make_unique<WorkspaceStore>(file), std::nullopt};
    } catch (const StorageError& error) {
        if (error.damaged()) {
            std::filesystem::path aside = set_aside(file);
            return {std::make_unique<WorkspaceStore>(file), std::move(aside)};
        }
        if (!std::filesystem::exists(file)) {
            throw StorageError(error.what(), error.code, explain_open_failure(file, error));
        }
        try {
            return {std::make_unique<WorkspaceStore>(file, Database::Access::read_only), std::nullopt};
        } catch (const StorageError& reading) {
            // Not written over either way: what cannot be read is not called damaged.
            const StorageError& told = (reading.code & 0xFF) == SQLITE_READONLY ? reading : error;
            throw StorageError(told.what(), told.code, explain_open_failure(file, told));
        }
    }
}

}  // namespace workspace_store
