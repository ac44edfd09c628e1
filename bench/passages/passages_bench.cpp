// Indexing 2,000 pages and choosing the pages for a question, against a peer measured in the same run:
// a plain scan of every page for the question's words, which is what choosing would cost without an index.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "passages/page_choice.h"
#include "passages/search_terms.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Pages of about 3,000 characters drawn from a clinical vocabulary, in 5 documents of 400 pages.
std::vector<document_processor::DocumentStats> documents()
{
    const std::vector<std::string> words{
        "pazienti", "ipertensione", "diabete", "terapia", "raccomandazione", "evidenza", "studio", "dose", "mg",
        "giorno", "rischio", "cardiovascolare", "statine", "metformina", "insulina", "anticoagulanti", "warfarin",
        "fibrillazione", "atriale", "ictus", "renale", "insufficienza", "beta-bloccanti", "ACE-inibitori", "sartani",
        "diuretici", "controllo", "pressione", "arteriosa", "target", "valori", "mmHg", "LDL", "colesterolo",
        "trial", "randomizzato", "placebo", "mortalità", "outcome", "follow-up", "anni", "età", "anziani",
        "gravidanza", "contraindicato", "monitoraggio", "emoglobina", "glicata", "obesità", "stile", "vita",
        "la", "il", "di", "che", "e", "per", "nei", "con", "una", "sono", "della", "delle", "nel", "in"};
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::vector<document_processor::DocumentStats> set;
    for (int document = 0; document < 5; ++document) {
        document_processor::DocumentStats stats;
        stats.filename = "linea_guida_" + std::to_string(document + 1) + ".pdf";
        stats.type = "PDF";
        for (int page = 1; page <= 400; ++page) {
            std::string text;
            while (text.size() < 3000) {
                text += words[pick(random)];
                text += text.size() % 90 < 8 ? '\n' : ' ';
            }
            const std::string number = std::to_string(page);
            stats.text += "\n--- INIZIO PAGINA " + number + " DI " + stats.filename + " ---\n" + text
                          + "\n--- FINE PAGINA " + number + " DI " + stats.filename + " ---\n";
        }
        set.push_back(std::move(stats));
    }
    return set;
}

const std::vector<std::string> questions{
    "Qual è il target di pressione arteriosa negli anziani?", "Dose di metformina nell'insufficienza renale",
    "Quando iniziare le statine per il colesterolo LDL?", "Anticoagulanti nella fibrillazione atriale",
    "Beta-bloccanti o ACE-inibitori in gravidanza?", "Monitoraggio dell'emoglobina glicata",
    "Warfarin e rischio di ictus", "Diuretici nell'ipertensione resistente", "Insulina nel diabete di tipo 2",
    "Trial randomizzati contro placebo sulla mortalità cardiovascolare"};

}  // namespace

int main()
{
    const auto set = documents();
    auto pages = passages::split_documents(set);
    std::printf("pages: %zu\n", pages.size());

    std::vector<double> index_times;
    std::vector<double> choice_times;
    std::vector<double> scan_times;
    std::size_t chosen = 0;
    std::size_t found = 0;
    for (int run = 0; run < 5; ++run) {
        auto start = Clock::now();
        const passages::PageIndex index(pages);
        index_times.push_back(milliseconds_since(start));
        for (const std::string& question : questions) {
            start = Clock::now();
            chosen += passages::choose_pages(index, question, 50'000).pages.size();
            choice_times.push_back(milliseconds_since(start));

            start = Clock::now();
            for (const std::string& stem : passages::search_stems(question)) {
                for (const auto& page : index.pages()) {
                    found += page.text.find(stem) != std::string::npos ? 1 : 0;
                }
            }
            scan_times.push_back(milliseconds_since(start));
        }
    }
    const double scan = median(scan_times);
    std::printf("index %zu pages: median %.1f ms (limit 500 ms)\n", pages.size(), median(index_times));
    std::printf("choose pages at 50,000 tokens: median %.2f ms (limit 20 ms); plain scan of every page: %.2f ms; "
                "ratio %.2f\n",
                median(choice_times), scan, median(choice_times) / scan);
    std::printf("(pages chosen %zu, scan hits %zu)\n", chosen, found);
    return 0;
}
