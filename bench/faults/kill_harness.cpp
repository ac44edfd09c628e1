// Kills a process with SIGKILL at random moments while it saves workspaces, or while it writes the
// document cache, and checks the files after each kill: the store opens without being set aside,
// passes its integrity check, and holds exactly the last save it confirmed (or the one after it,
// committed before the confirmation could be sent), never a mixture of two; the cache passes its
// check, every row's checksum holds, and the held total is the sum of the rows.
//
//   kill_harness FOLDER [--rounds N] [--seed N]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "workspace_store/document_cache.h"
#include "workspace_store/workspace_store.h"

namespace {

using namespace workspace_store;

// Every field of the workspace made from `version`, of a size that changes with it.
Workspace workspace_of(std::int64_t id, int version)
{
    const std::string v = std::to_string(version);
    Workspace workspace;
    workspace.id = id;
    workspace.name = "Lavoro " + v;
    workspace.changed_at = 1'700'000'000 + version;
    for (int index = 0; index < 1 + version % 7; ++index) {
        workspace.guideline_files.push_back("/dati/linea guida " + v + "-" + std::to_string(index) + ".pdf");
    }
    workspace.panes["trials"] = {
        std::string(static_cast<std::size_t>(1000 + (version % 13) * 40'000), 'a' + version % 26),
        "modello " + v,
        version,
        {{"/dati/a.pdf", "h" + v}},
        "nota " + v};
    for (int turn = 0; turn < version % 5; ++turn) {
        workspace.chat.push_back({"domanda " + v, {"risposta " + v, "modello", version, {}, ""}});
    }
    workspace.topic_title = "Tema " + v;
    workspace.guidelines_overview = std::string(static_cast<std::size_t>((version % 3) * 300'000), 'g');
    return workspace;
}

std::string text_of(int version, std::size_t bytes)
{
    std::string text;
    const std::string piece = "versione " + std::to_string(version) + " ";
    while (text.size() < bytes) {
        text += piece;
    }
    text.resize(bytes);
    return text;
}

struct Tally {
    int rounds = 0;
    int opened_clean = 0;
    int set_aside = 0;
    int check_failed = 0;
    int mixed_or_lost = 0;
    int checksum_failed = 0;
    int total_wrong = 0;
};

// Runs `work` in a child, which confirms each finished write by its number on a pipe; kills it after
// `delay` from its first confirmation and gives back the last number it confirmed.
int run_and_kill(const std::function<void(int confirm)>& work, std::chrono::microseconds delay)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        work(pipe_ends[1]);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    int last = -1;
    int number = 0;
    if (::read(pipe_ends[0], &number, sizeof number) == sizeof number) {
        last = number;
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(pipe_ends[0], &number, sizeof number) == sizeof number) {
        last = number;
    }
    ::close(pipe_ends[0]);
    return last;
}

void confirm(int descriptor, int number)
{
    [[maybe_unused]] const auto written = ::write(descriptor, &number, sizeof number);
}

void saves(const std::filesystem::path& folder, int rounds, std::mt19937& random, Tally& tally)
{
    const std::filesystem::path file = folder / "lavori.sqlite";
    std::int64_t id = 0;
    {
        auto store = open_workspace_store(file).store;
        id = store->create("Lavoro", 1).id;
        store->save(workspace_of(id, 0));
    }
    int next = 1;
    std::uniform_int_distribution<int> delay_us(0, 40'000);
    for (int round = 0; round < rounds; ++round) {
        const int first = next;
        const int confirmed = run_and_kill(
            [&](int descriptor) {
                WorkspaceStore store(file);
                for (int version = first;; ++version) {
                    store.save(workspace_of(id, version));
                    confirm(descriptor, version);
                }
            },
            std::chrono::microseconds(delay_us(random)));
        ++tally.rounds;
        try {
            OpenedStore opened = open_workspace_store(file);
            if (opened.set_aside) {
                ++tally.set_aside;
                continue;
            }
            ++tally.opened_clean;
            if (opened.store->database().quick_check() != "ok") {
                ++tally.check_failed;
            }
            const auto loaded = opened.store->load(id);
            const int version = loaded ? static_cast<int>(loaded->changed_at - 1'700'000'000) : -1;
            if (!loaded || *loaded != workspace_of(id, version) || version < confirmed || version > confirmed + 1) {
                ++tally.mixed_or_lost;
                std::fprintf(stderr, "giro %d: versione %d, confermata %d\n", round, version, confirmed);
            }
            next = std::max(version, confirmed) + 1;
        } catch (const StorageError& error) {
            ++tally.check_failed;
            std::fprintf(stderr, "giro %d: %s\n", round, error.reason().c_str());
        }
    }
}

void cache_writes(const std::filesystem::path& folder, int rounds, std::mt19937& random, Tally& tally)
{
    const std::filesystem::path file = folder / "documenti.sqlite";
    // A small limit, so that the writes drop rows too.
    constexpr std::int64_t limit = std::int64_t{24} << 20;
    int next = 0;
    std::uniform_int_distribution<int> delay_us(0, 40'000);
    for (int round = 0; round < rounds; ++round) {
        const int first = next;
        const unsigned seed = static_cast<unsigned>(random());
        run_and_kill(
            [&](int descriptor) {
                DocumentCache cache(file, limit);
                std::mt19937 sizes(seed);
                for (int version = first;; ++version) {
                    document_processor::DocumentStats record;
                    record.filepath = "/documenti/" + std::to_string(version % 11) + ".pdf";
                    record.filename = std::to_string(version % 11) + ".pdf";
                    record.type = "PDF";
                    record.text = text_of(version, 1000 + sizes() % (3u << 20));
                    record.char_count = static_cast<std::int64_t>(record.text.size());
                    const FileStamp stamp{1, version, record.char_count, version, version};
                    cache.store(record, true, stamp, "h", version);
                    confirm(descriptor, version);
                }
            },
            std::chrono::microseconds(delay_us(random)));
        ++tally.rounds;
        next += 1000;
        try {
            DocumentCache cache(file, limit);
            ++tally.opened_clean;
            if (cache.database().quick_check() != "ok") {
                ++tally.check_failed;
            }
            Statement rows = cache.database().prepare("SELECT record, text, checksum, bytes FROM documents");
            std::int64_t summed = 0;
            while (rows.step()) {
                if (row_checksum(rows.text(0), rows.text(1)) != rows.text(2)) {
                    ++tally.checksum_failed;
                }
                summed += rows.integer(3);
            }
            rows.reset();
            if (summed != cache.held_bytes()) {
                ++tally.total_wrong;
            }
        } catch (const StorageError& error) {
            ++tally.check_failed;
            std::fprintf(stderr, "giro %d: %s\n", round, error.reason().c_str());
        }
    }
}

void print(const char* what, const Tally& tally)
{
    std::printf("%-22s uccisioni %4d | aperto senza danni %4d | messo da parte %d | controllo fallito %d | "
                "salvataggio perso o misto %d | checksum errato %d | totale errato %d\n",
                what, tally.rounds, tally.opened_clean, tally.set_aside, tally.check_failed, tally.mixed_or_lost,
                tally.checksum_failed, tally.total_wrong);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: kill_harness CARTELLA [--rounds N] [--seed N]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    int rounds = 150;
    unsigned seed = 1;
    for (int index = 2; index + 1 < argc; index += 2) {
        const std::string option = argv[index];
        if (option == "--rounds") {
            rounds = std::atoi(argv[index + 1]);
        } else if (option == "--seed") {
            seed = static_cast<unsigned>(std::atoi(argv[index + 1]));
        }
    }
    std::filesystem::create_directories(folder);
    std::mt19937 random(seed);
    Tally saved;
    saves(folder, rounds, random, saved);
    Tally cached;
    cache_writes(folder, rounds, random, cached);
    print("salvataggi dei lavori", saved);
    print("scritture della cache", cached);
    const bool sound = saved.set_aside + saved.check_failed + saved.mixed_or_lost + cached.check_failed
                           + cached.checksum_failed + cached.total_wrong
                       == 0;
    return sound ? 0 : 1;
}
