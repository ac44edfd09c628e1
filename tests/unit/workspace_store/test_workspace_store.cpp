#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "workspace_store/workspace_lock.h"
#include "workspace_store/workspace_store.h"

using namespace workspace_store;

namespace {

std::string read_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// A workspace with every field set, each text marked by `version` so that a mixture of two saves shows.
Workspace full_workspace(std::int64_t id, int version)
{
    const std::string v = std::to_string(version);
    Workspace workspace;
    workspace.id = id;
    workspace.name = "Lavoro è " + v;
    workspace.changed_at = 1'700'000'000 + version;
    workspace.guideline_files = {"/dati/linee guida " + v + ".pdf", "/dati/seconda-" + v + ".docx"};
    workspace.other_files = {"/dati/tabella-" + v + ".xlsx"};
    workspace.panes["trials"] = {"| Studio | Esito |\n|---|---|\n| A " + v + " | ok |",
                                 "gemini-x-" + v,
                                 1'700'000'100 + version,
                                 {{"/dati/linee guida " + v + ".pdf", "aa" + v}},
                                 "Analisi svolta in 2 parti (" + v + "0 pagine in tutto) e poi unita.\n"};
    workspace.panes["references"] = {"Nessun riferimento " + v, "gemini-y", 1'700'000'200, {}, ""};
    workspace.chat = {
        {"Domanda uno " + v + "?",
         {"Risposta 1 " + v,
          "gemini-x",
          1'700'000'300,
          {{"/a", "h1"}},
          "Risposta basata su 3 pagine di " + v + "0 (le più pertinenti alla domanda): a.pdf p. 1\n"}},
        {"Domanda due " + v + "?", {"Risposta 2 " + v, "gemini-x", 1'700'000'400, {{"/a", "h1"}, {"/b", "h2"}}, ""}}};
    workspace.topic_title = "Ipertensione " + v;
    workspace.guidelines_overview = "Panoramica LG " + v;
    workspace.other_overview = "Panoramica altri " + v;
    return workspace;
}

class WorkspaceStoreTest : public ::testing::Test {
protected:
    fixtures::TempDir dir_;
    std::filesystem::path file_ = dir_.path("dati/lavori.sqlite");
};

TEST_F(WorkspaceStoreTest, EveryFieldComesBackAsSavedAndASmallerSaveLeavesNothingBehind)
{
    auto store = open_workspace_store(file_).store;
    const Workspace created = store->create("Lavoro del 16/12/2026", 1'700'000'000);
    Workspace saved = full_workspace(created.id, 1);
    store->save(saved);
    EXPECT_EQ(store->load(created.id), saved);

    Workspace smaller;
    smaller.id = created.id;
    smaller.name = "vuoto";
    smaller.guideline_files = {"/x.pdf"};
    store->save(smaller);
    EXPECT_EQ(store->load(created.id), smaller);
    EXPECT_EQ(store->load(created.id + 1), std::nullopt);
}

TEST_F(WorkspaceStoreTest, ListsNewestFirstWithDocumentCountsAndFollowsRenameAndRemoval)
{
    auto store = open_workspace_store(file_).store;
    Workspace old_one = full_workspace(store->create("vecchio", 100).id, 1);
    old_one.changed_at = 100;
    store->save(old_one);
    const Workspace new_one = store->create("nuovo", 200);
    store->set_last_opened(new_one.id);

    store->rename(old_one.id, "rinominato");
    const auto rows = store->list();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "nuovo");
    EXPECT_EQ(rows[0].document_count, 0);
    EXPECT_EQ(rows[1].name, "rinominato");
    EXPECT_EQ(rows[1].document_count, 3);
    EXPECT_EQ(store->last_opened(), new_one.id);

    store->remove(new_one.id);
    EXPECT_EQ(store->list().size(), 1u);
    EXPECT_EQ(store->last_opened(), std::nullopt);
    // The answers and marks of a removed workspace go with it.
    store->remove(old_one.id);
    Statement left = store->database().prepare(
        "SELECT (SELECT count(*) FROM answers) + (SELECT count(*) FROM answer_documents) + "
        "(SELECT count(*) FROM documents)");
    left.step();
    EXPECT_EQ(left.integer(0), 0);
}

TEST_F(WorkspaceStoreTest, FilesAndFoldersAreTheUsersAlone)
{
    auto store = open_workspace_store(file_).store;
    store->create("a", 1);
    struct stat status {};
    ASSERT_EQ(::stat(file_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file_.parent_path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    std::filesystem::path wal = file_;
    wal += "-wal";
    ASSERT_EQ(::stat(wal.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The migration runner, with a schema of two steps standing for a later release.
TEST_F(WorkspaceStoreTest, MigrationsRunFromTheFilesVersionAndAFailedStepChangesNothing)
{
    std::filesystem::create_directories(file_.parent_path());
    const std::vector<std::string> first{"CREATE TABLE t(a TEXT); INSERT INTO t VALUES ('kept');"};
    const std::vector<std::string> second{first[0], "ALTER TABLE t ADD COLUMN b TEXT DEFAULT 'new';"};
    {
        Database database(file_);
        database.migrate(first);
        EXPECT_EQ(database.user_version(), 1);
    }
    {
        Database database(file_);
        database.migrate(second);
        EXPECT_EQ(database.user_version(), 2);
        Statement row = database.prepare("SELECT a, b FROM t");
        ASSERT_TRUE(row.step());
        EXPECT_EQ(row.text(0), "kept");
        EXPECT_EQ(row.text(1), "new");
    }
    {
        Database database(file_);
        const std::vector<std::string> broken{second[0], second[1], "CREATE TABLE u(x); SELECT * FROM missing;"};
        EXPECT_THROW(database.migrate(broken), StorageError);
        EXPECT_EQ(database.user_version(), 2);
        EXPECT_THROW(database.execute("SELECT * FROM u"), StorageError);
        // A file of a newer release is refused, not rewritten.
        EXPECT_THROW(database.migrate(first), StorageError);
        EXPECT_EQ(database.user_version(), 2);
    }
}

TEST_F(WorkspaceStoreTest, TheFirstReleasesFileOpensWithItsWorkspacesAndAnswers)
{
    std::filesystem::create_directories(file_.parent_path());
    {
        Database database(file_);
        database.migrate({workspace_schema().front()});
        for (const char* row :
             {"INSERT INTO workspaces(id, name, changed_at, topic_title) VALUES (7, 'primo', 5, 'Tema')",
              "INSERT INTO documents VALUES (7, 0, 0, '/a.pdf')",
              "INSERT INTO answers(id, workspace_id, pane, chat_position, question, text, model, made_at) "
              "VALUES (1, 7, 'trials', NULL, '', 'Esito', 'gemini-x', 10), "
              "(2, 7, NULL, 0, 'Dose?', '5 mg', 'gemini-y', 20)",
              "INSERT INTO answer_documents VALUES (1, 0, '/a.pdf', 'h1')"}) {
            database.execute(row);
        }
    }
    auto store = open_workspace_store(file_).store;
    EXPECT_EQ(store->database().user_version(), static_cast<int>(workspace_schema().size()));
    Workspace expected;
    expected.id = 7;
    expected.name = "primo";
    expected.changed_at = 5;
    expected.topic_title = "Tema";
    expected.guideline_files = {"/a.pdf"};
    expected.panes["trials"] = {"Esito", "gemini-x", 10, {{"/a.pdf", "h1"}}, ""};
    expected.chat = {{"Dose?", {"5 mg", "gemini-y", 20, {}, ""}}};
    EXPECT_EQ(store->load(7), expected);

    // The migrated file keeps what the present release saves.
    Workspace saved = full_workspace(7, 3);
    store->save(saved);
    EXPECT_EQ(WorkspaceStore(file_).load(7), saved);
}

struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
};

class DamagedStoreTest : public WorkspaceStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideWithItsBytesAndANewOneTakesItsPlace)
{
    {
        auto store = open_workspace_store(file_).store;
        for (int i = 0; i < 40; ++i) {
            store->save(full_workspace(store->create("w" + std::to_string(i), i).id, i));
        }
        store->database().execute("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    GetParam().apply(file_);
    const std::string damaged_bytes = read_bytes(file_);

    OpenedStore opened = open_workspace_store(file_);
    ASSERT_TRUE(opened.set_aside.has_value());
    EXPECT_EQ(read_bytes(*opened.set_aside), damaged_bytes);
    EXPECT_EQ(opened.set_aside->parent_path(), file_.parent_path());
    EXPECT_NE(opened.set_aside->filename().string().find(".danneggiato-20"), std::string::npos);
    EXPECT_TRUE(opened.store->list().empty());
    opened.store->create("nuovo", 1);
    EXPECT_EQ(opened.store->list().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStoreTest,
    ::testing::Values(Damage{"NotADatabase",
                             [](const std::filesystem::path& file) { write_bytes(file, "non è un archivio\n"); }},
                      Damage{"PagesOverwritten",
                             [](const std::filesystem::path& file) {
                                 std::string bytes = read_bytes(file);
                                 for (std::size_t at = 4096; at + 4096 < bytes.size(); at += 8192) {
                                     std::fill(bytes.begin() + static_cast<long>(at),
                                               bytes.begin() + static_cast<long>(at) + 300, '\x5A');
                                 }
                                 write_bytes(file, bytes);
                             }},
                      Damage{"HeaderOverwritten",
                             [](const std::filesystem::path& file) {
                                 std::string bytes = read_bytes(file);
                                 std::fill(bytes.begin(), bytes.begin() + 100, '\0');
                                 write_bytes(file, bytes);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& case_info) { return std::string(case_info.param.name); });

TEST_F(WorkspaceStoreTest, AProcessKilledWhileSavingLeavesTheLastCommittedSaveWhole)
{
    std::int64_t id = 0;
    {
        auto store = open_workspace_store(file_).store;
        id = store->create("w", 0).id;
        store->save(full_workspace(id, 0));
    }
    for (int round = 0; round < 5; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            WorkspaceStore store(file_);
            for (int version = 1;; ++version) {
                store.save(full_workspace(id, version));
                if (version == 3) {
                    [[maybe_unused]] const auto written = ::write(ready[1], "r", 1);
                }
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // Somewhere in a later save, wherever it stands.
        std::this_thread::sleep_for(std::chrono::microseconds(997 * (round + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        WorkspaceStore store(file_);
        const auto loaded = store.load(id);
        ASSERT_TRUE(loaded.has_value());
        const int version = static_cast<int>(loaded->changed_at - 1'700'000'000);
        EXPECT_GE(version, 3);
        EXPECT_EQ(*loaded, full_workspace(id, version));
        EXPECT_EQ(store.database().quick_check(), "ok");
    }
}

TEST_F(WorkspaceStoreTest, TwoConnectionsSeeEachOthersSavesAndWriteAtOnceWithoutFailing)
{
    auto first = open_workspace_store(file_).store;
    WorkspaceStore second(file_);
    const std::int64_t a = first->create("a", 1).id;
    const std::int64_t b = second.create("b", 2).id;
    EXPECT_EQ(first->list().size(), 2u);

    std::thread other([&] {
        WorkspaceStore third(file_);
        for (int version = 0; version < 30; ++version) {
            third.save(full_workspace(b, version));
        }
    });
    for (int version = 0; version < 30; ++version) {
        first->save(full_workspace(a, version));
    }
    other.join();
    EXPECT_EQ(second.load(a), full_workspace(a, 29));
    EXPECT_EQ(second.load(b), full_workspace(b, 29));
}

TEST_F(WorkspaceStoreTest, AWorkspaceIsClaimedByOneHolderUntilItLetsGo)
{
    const std::filesystem::path locks = dir_.path("dati/aperti");
    auto held = WorkspaceLock::try_take(locks, 1);
    ASSERT_TRUE(held.has_value());
    EXPECT_FALSE(WorkspaceLock::try_take(locks, 1).has_value());
    EXPECT_TRUE(WorkspaceLock::try_take(locks, 2).has_value());

    // Another process sees the claim too, and the claim of a process that ended is free.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(WorkspaceLock::try_take(locks, 1).has_value() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    held.reset();
    EXPECT_TRUE(WorkspaceLock::try_take(locks, 1).has_value());
}

// Runs `work` as the user nobody in a child process and gives back what it said; nothing when this
// process cannot change its user. Root reads and writes every file whatever its rights, so only
// another user shows what a file of someone else does to the store.
std::optional<std::string> as_nobody(const std::function<std::string()>& work)
{
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        return std::nullopt;
    }
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    int out[2];
    if (::pipe(out) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        const std::string said = ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0
                                     ? work()
                                     : "utente non cambiato";
        [[maybe_unused]] const auto written = ::write(out[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

// What opening the file gives, in words: set aside, opened for writing or read only (with the number
// of workspaces, and what a save then says), or the reason it cannot be opened.
std::string open_outcome(const std::filesystem::path& file)
{
    try {
        OpenedStore opened = open_workspace_store(file);
        if (opened.set_aside) {
            return "messo da parte";
        }
        std::string outcome = (opened.store->read_only() ? "sola lettura, " : "scrittura, ")
                              + std::to_string(opened.store->list().size()) + " lavori";
        try {
            opened.store->create("nuovo", 1);
        } catch (const StorageError& error) {
            outcome += "; salvataggio: " + std::string((error.code & 0xFF) == SQLITE_READONLY ? "rifiutato" : "altro");
        }
        return outcome;
    } catch (const StorageError& error) {
        return "non aperto: " + error.reason();
    } catch (const std::exception& error) {
        return std::string("errore: ") + error.what();
    }
}

// The names of the folder's files with a digest of each, to show that nothing was moved, made or
// written over.
std::set<std::pair<std::string, std::size_t>> folder_contents(const std::filesystem::path& folder)
{
    std::set<std::pair<std::string, std::size_t>> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        contents.emplace(entry.path().filename().string(), std::hash<std::string>{}(read_bytes(entry.path())));
    }
    return contents;
}

void give_to(const std::filesystem::path& file, uid_t owner, mode_t mode)
{
    ASSERT_EQ(::chown(file.c_str(), owner, static_cast<gid_t>(-1)), 0) << file;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0) << file;
}

// A file of the store that the user cannot read or write, set up as root for the user nobody.
struct ForeignFiles {
    const char* name;
    void (*apply)(const std::filesystem::path& file, uid_t nobody);
    const char* outcome;
};

class ForeignFilesTest : public WorkspaceStoreTest, public ::testing::WithParamInterface<ForeignFiles> {};

TEST_P(ForeignFilesTest, AreLeftAsTheyAreAndTheStoreSaysWhy)
{
    const struct passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "root and the user nobody are needed to play another user";
    }
    {
        auto store = open_workspace_store(file_).store;
        store->save(full_workspace(store->create("a", 1).id, 1));
        store->save(full_workspace(store->create("b", 2).id, 2));
    }
    ASSERT_EQ(::chmod(file_.parent_path().parent_path().c_str(), 0755), 0);
    give_to(file_.parent_path(), nobody->pw_uid, 0700);
    GetParam().apply(file_, nobody->pw_uid);
    const auto before = folder_contents(file_.parent_path());

    const std::optional<std::string> outcome = as_nobody([&] { return open_outcome(file_); });
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(*outcome, GetParam().outcome);
    EXPECT_EQ(folder_contents(file_.parent_path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, ForeignFilesTest,
    ::testing::Values(ForeignFiles{"TheFileOfAnotherUser", [](const std::filesystem::path&, uid_t) {},
                                   "non aperto: il file «lavori.sqlite» appartiene all'utente «root»"},
                      ForeignFiles{"TheLogsLeftByARunAsAnotherUser",
                                   [](const std::filesystem::path& file, uid_t nobody) {
                                       give_to(file, nobody, 0600);
                                       // A run as root that ended without closing the file: its logs stay.
                                       const pid_t child = ::fork();
                                       if (child == 0) {
                                           WorkspaceStore store(file);
                                           store.create("di root", 3);
                                           ::_exit(0);
                                       }
                                       int status = 0;
                                       ::waitpid(child, &status, 0);
                                       for (const char* log : {"-wal", "-shm"}) {
                                           give_to(file.string() + log, 0, 0600);
                                       }
                                   },
                                   "non aperto: il file «lavori.sqlite-wal» appartiene all'utente «root»"},
                      ForeignFiles{"TheFileOfAnotherUserThatAllMayRead",
                                   [](const std::filesystem::path& file, uid_t) { give_to(file, 0, 0644); },
                                   "sola lettura, 2 lavori; salvataggio: rifiutato"},
                      ForeignFiles{"AFolderWithoutTheRightToWrite",
                                   [](const std::filesystem::path& file, uid_t nobody) {
                                       give_to(file, nobody, 0600);
                                       give_to(file.parent_path(), nobody, 0500);
                                   },
                                   "sola lettura, 2 lavori; salvataggio: rifiutato"}),
    [](const ::testing::TestParamInfo<ForeignFiles>& case_info) { return std::string(case_info.param.name); });

// A tmpfs mounted on the folder for the test's length: a small disk that fills, or one that is
// made read-only. Needs root.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, const char* size) : folder_(folder)
    {
        std::filesystem::create_directories(folder);
        mounted_ = ::geteuid() == 0
                   && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    bool make_read_only() { return ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

TEST_F(WorkspaceStoreTest, OnAFullDiskASaveFailsSayingSoAndTheLastSaveStaysWhole)
{
    SmallDisk disk(file_.parent_path(), "2m");
    if (!disk.mounted()) {
        GTEST_SKIP() << "a tmpfs can be mounted only as root";
    }
    auto store = open_workspace_store(file_).store;
    const std::int64_t id = store->create("pieno", 1).id;
    Workspace last = full_workspace(id, 0);
    store->save(last);
    std::string failure;
    for (int version = 1; version < 40 && failure.empty(); ++version) {
        Workspace bigger = full_workspace(id, version);
        bigger.guidelines_overview = std::string(static_cast<std::size_t>(version) * 200'000, 'x');
        try {
            store->save(bigger);
            last = bigger;
        } catch (const StorageError& error) {
            failure = error.reason();
        }
    }
    EXPECT_EQ(failure.rfind("il disco è pieno (", 0), 0u) << failure;
    EXPECT_EQ(store->load(id), last);
    EXPECT_EQ(WorkspaceStore(file_).load(id), last);
    EXPECT_EQ(store->database().quick_check(), "ok");
}

TEST_F(WorkspaceStoreTest, OnADiskMadeReadOnlyTheWorkspacesAreReadAndNothingIsWritten)
{
    SmallDisk disk(file_.parent_path(), "8m");
    if (!disk.mounted()) {
        GTEST_SKIP() << "a tmpfs can be mounted only as root";
    }
    Workspace saved;
    {
        auto store = open_workspace_store(file_).store;
        saved = full_workspace(store->create("a", 1).id, 1);
        store->save(saved);
        store->set_last_opened(saved.id);
    }
    ASSERT_TRUE(disk.make_read_only());
    const auto before = folder_contents(file_.parent_path());
    OpenedStore opened = open_workspace_store(file_);
    EXPECT_FALSE(opened.set_aside.has_value());
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(opened.store->read_only());
    EXPECT_EQ(opened.store->last_opened(), saved.id);
    EXPECT_EQ(opened.store->load(saved.id), saved);
    EXPECT_THROW(opened.store->save(full_workspace(saved.id, 2)), StorageError);
    EXPECT_EQ(folder_contents(file_.parent_path()), before);
}

// A save of several megabytes leaves no log of its size beside the file, while the store stays open.
TEST_F(WorkspaceStoreTest, NoLogIsLeftAtTheSizeOfTheLargestSave)
{
    auto store = open_workspace_store(file_).store;
    Workspace large = full_workspace(store->create("grande", 1).id, 1);
    large.guidelines_overview = std::string(std::size_t{8} << 20, 'x');
    store->save(large);
    std::filesystem::path wal = file_;
    wal += "-wal";
    EXPECT_LT(std::filesystem::file_size(wal), std::uintmax_t{4} << 20);
    EXPECT_EQ(store->load(large.id), large);
}

}  // namespace
