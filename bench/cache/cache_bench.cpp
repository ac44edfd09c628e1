// The time of one document cache write into an empty cache and into a cache at its limit, where the
// write drops the document used longest ago. Medians of the samples, each write timed alone, with the
// system's page cache dropped before it when --cold is given (root only): a cache at its limit is then
// read from the disk as a new start of the program would read it.
//
//   cache_bench FOLDER [--limit-mb N] [--text-mb N] [--samples N] [--cold]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "workspace_store/document_cache.h"

namespace {

using workspace_store::DocumentCache;

document_processor::DocumentStats record_of(const std::string& path, std::size_t bytes, std::mt19937& random)
{
    document_processor::DocumentStats record;
    record.filepath = path;
    record.filename = std::filesystem::path(path).filename().string();
    record.type = "PDF";
    record.pages_or_sections = 100;
    record.text.resize(bytes);
    std::uniform_int_distribution<int> letter('a', 'z');
    for (char& character : record.text) {
        character = static_cast<char>(letter(random));
    }
    record.char_count = static_cast<std::int64_t>(bytes);
    return record;
}

void drop_page_cache()
{
    ::sync();
    std::ofstream("/proc/sys/vm/drop_caches") << "3\n";
}

double store_ms(DocumentCache& cache, const document_processor::DocumentStats& record, std::int64_t stamp)
{
    const workspace_store::FileStamp file{1, stamp, static_cast<std::int64_t>(record.text.size()), stamp, stamp};
    const auto start = std::chrono::steady_clock::now();
    cache.store(record, true, file, "hash", stamp + 2'000'000'000);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: cache_bench CARTELLA [--limit-mb N] [--text-mb N] [--samples N] [--cold]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::int64_t limit_mb = 1024;
    std::size_t text_mb = 8;
    int samples = 5;
    bool cold = false;
    for (int index = 2; index < argc; ++index) {
        const std::string option = argv[index];
        if (option == "--cold") {
            cold = true;
        } else if (index + 1 < argc && option == "--limit-mb") {
            limit_mb = std::atoll(argv[++index]);
        } else if (index + 1 < argc && option == "--text-mb") {
            text_mb = static_cast<std::size_t>(std::atoll(argv[++index]));
        } else if (index + 1 < argc && option == "--samples") {
            samples = std::atoi(argv[++index]);
        }
    }
    std::filesystem::create_directories(folder);
    std::mt19937 random(7);
    const std::size_t text_bytes = text_mb << 20;
    const std::int64_t limit = limit_mb << 20;

    // Into an empty cache: a new file for each sample.
    std::vector<double> empty;
    for (int sample = 0; sample < samples; ++sample) {
        const std::filesystem::path file = folder / ("vuota-" + std::to_string(sample) + ".sqlite");
        DocumentCache cache(file, limit);
        const auto record = record_of("/documenti/vuota.pdf", text_bytes, random);
        if (cold) {
            drop_page_cache();
        }
        empty.push_back(store_ms(cache, record, sample + 1));
    }

    // Filled to the limit, then each sample's write drops the oldest document.
    const std::filesystem::path full_file = folder / "piena.sqlite";
    std::int64_t stamp = 1000;
    {
        DocumentCache cache(full_file, limit);
        while (cache.held_bytes() + static_cast<std::int64_t>(text_bytes) <= limit) {
            store_ms(cache, record_of("/documenti/" + std::to_string(stamp) + ".pdf", text_bytes, random), stamp);
            ++stamp;
        }
    }
    std::vector<double> full;
    for (int sample = 0; sample < samples; ++sample) {
        const auto record = record_of("/documenti/nuovo-" + std::to_string(sample) + ".pdf", text_bytes, random);
        if (cold) {
            drop_page_cache();
        }
        DocumentCache cache(full_file, limit);
        full.push_back(store_ms(cache, record, ++stamp));
    }
    std::error_code ignored;
    const auto file_mb = static_cast<double>(std::filesystem::file_size(full_file, ignored)) / (1 << 20);
    std::printf("testo %zu MB, limite %lld MB (file %.0f MB), %s, %d campioni\n", text_mb,
                static_cast<long long>(limit_mb), file_mb, cold ? "a freddo" : "a caldo", samples);
    std::printf("scrittura nella cache vuota:  %8.1f ms (mediana)\n", median(empty));
    std::printf("scrittura al limite:          %8.1f ms (mediana)\n", median(full));
    std::printf("rapporto limite / vuota:      %8.2f\n", median(full) / median(empty));
    return 0;
}
