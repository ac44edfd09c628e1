// Indexing 2,000 pages and choosing the pages for a question, against a peer measured in the same run:
// a plain scan of every page for the question's words, which is what choosing would cost without an index.
// Then the labelled questions: the share whose answering page is among the pages a question sends at a
// 50,000-token budget, over the labelled guideline's pages and whatever other guidelines pad the set.
//
//   passages_bench QUESTIONS.json PAGES_DIR [PADDING_DIR] [--list]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "passages/page_choice.h"
#include "passages/search_terms.h"
#include "passages/token_estimate.h"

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
    const std::vector<std::string> words{"pazienti",
                                         "ipertensione",
                                         "diabete",
                                         "terapia",
                                         "raccomandazione",
                                         "evidenza",
                                         "studio",
                                         "dose",
                                         "mg",
                                         "giorno",
                                         "rischio",
                                         "cardiovascolare",
                                         "statine",
                                         "metformina",
                                         "insulina",
                                         "anticoagulanti",
                                         "warfarin",
                                         "fibrillazione",
                                         "atriale",
                                         "ictus",
                                         "renale",
                                         "insufficienza",
                                         "beta-bloccanti",
                                         "ACE-inibitori",
                                         "sartani",
                                         "diuretici",
                                         "controllo",
                                         "pressione",
                                         "arteriosa",
                                         "target",
                                         "valori",
                                         "mmHg",
                                         "LDL",
                                         "colesterolo",
                                         "trial",
                                         "randomizzato",
                                         "placebo",
                                         "mortalità",
                                         "outcome",
                                         "follow-up",
                                         "anni",
                                         "età",
                                         "anziani",
                                         "gravidanza",
                                         "contraindicato",
                                         "monitoraggio",
                                         "emoglobina",
                                         "glicata",
                                         "obesità",
                                         "stile",
                                         "vita",
                                         "la",
                                         "il",
                                         "di",
                                         "che",
                                         "e",
                                         "per",
                                         "nei",
                                         "con",
                                         "una",
                                         "sono",
                                         "della",
                                         "delle",
                                         "nel",
                                         "in"};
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

const std::vector<std::string> questions{"Qual è il target di pressione arteriosa negli anziani?",
                                         "Dose di metformina nell'insufficienza renale",
                                         "Quando iniziare le statine per il colesterolo LDL?",
                                         "Anticoagulanti nella fibrillazione atriale",
                                         "Beta-bloccanti o ACE-inibitori in gravidanza?",
                                         "Monitoraggio dell'emoglobina glicata",
                                         "Warfarin e rischio di ictus",
                                         "Diuretici nell'ipertensione resistente",
                                         "Insulina nel diabete di tipo 2",
                                         "Trial randomizzati contro placebo sulla mortalità cardiovascolare"};

std::string read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A guideline as the program keeps it once read: its name and its delimited text.
document_processor::DocumentStats guideline(const std::filesystem::path& file)
{
    document_processor::DocumentStats stats;
    stats.filename = file.stem().string();
    stats.type = "PDF";
    stats.text = read(file);
    return stats;
}

// The labelled guideline is kept only in the pages its questions need; the pages left out come back
// empty, so that the pages are numbered from 1 on as the program numbers a PDF's.
document_processor::DocumentStats with_missing_pages(document_processor::DocumentStats stats)
{
    const std::string& name = stats.filename;
    std::string text;
    int last = 0;
    for (std::size_t at = 0;;) {
        const std::string opening = "\n--- INIZIO PAGINA ";
        at = stats.text.find(opening, at);
        if (at == std::string::npos) {
            break;
        }
        const int number = std::stoi(stats.text.substr(at + opening.size()));
        const std::string closing = "\n--- FINE PAGINA " + std::to_string(number) + " DI " + name + " ---\n";
        const std::size_t closing_at = stats.text.find(closing, at);
        if (closing_at == std::string::npos) {
            break;
        }
        const std::size_t end = closing_at + closing.size();
        for (int missing = last + 1; missing < number; ++missing) {
            const std::string n = std::to_string(missing);
            text += "\n--- INIZIO PAGINA " + n + " DI " + name + " ---\n\n--- FINE PAGINA " + n + " DI " + name
                    + " ---\n";
        }
        text += stats.text.substr(at, end - at);
        last = number;
        at = end;
    }
    stats.text = std::move(text);
    return stats;
}

void measure_speed()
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
}

// The share of the labelled questions whose answering page a question at 50,000 tokens sends.
int measure_recall(int argc, char** argv)
{
    const bool list = std::string(argv[argc - 1]) == "--list";
    const int paths = list ? argc - 1 : argc;
    const auto labels = nlohmann::json::parse(read(argv[1]));
    const std::string labelled = labels.at("document");
    std::vector<document_processor::DocumentStats> set{
        with_missing_pages(guideline(std::filesystem::path(argv[2]) / (labelled + ".txt")))};
    if (paths > 3) {
        std::vector<std::filesystem::path> padding;
        for (const auto& file : std::filesystem::directory_iterator(argv[3])) {
            if (file.path().extension() == ".txt") {
                padding.push_back(file.path());
            }
        }
        std::sort(padding.begin(), padding.end());
        for (const auto& file : padding) {
            set.push_back(guideline(file));
        }
    }
    long long corpus_tokens = 0;
    for (const auto& document : set) {
        corpus_tokens += passages::estimated_tokens(document.text);
    }
    const auto pages = passages::split_documents(set);
    const auto labelled_pages = std::count_if(pages.begin(), pages.end(),
                                              [](const passages::Page& page) { return page.document == 0; });
    if (labelled_pages < 2) {
        std::fprintf(stderr, "the pages of %s could not be told apart\n", labelled.c_str());
        return 2;
    }
    const passages::PageIndex index(pages);
    constexpr long long budget = 50'000;
    std::printf("labelled set: %zu questions over %s; %zu documents, %zu pages, about %lld tokens (the budget is "
                "%.1f%% of it)\n",
                labels.at("questions").size(), labelled.c_str(), set.size(), pages.size(), corpus_tokens,
                100.0 * budget / static_cast<double>(corpus_tokens));

    int answered = 0;
    std::vector<double> choice_times;
    for (const auto& entry : labels.at("questions")) {
        const std::string question = entry.at("question");
        const int page_number = entry.at("page");
        const std::string marker = "--- INIZIO PAGINA " + std::to_string(page_number) + " DI " + labelled + " ---";
        const auto answering = std::find_if(pages.begin(), pages.end(), [&](const passages::Page& page) {
            return page.document == 0 && page.text.find(marker) != std::string::npos;
        });
        if (answering == pages.end()) {
            std::fprintf(stderr, "page %d of %s is not among the pages\n", page_number, labelled.c_str());
            return 2;
        }
        const auto start = Clock::now();
        const auto choice = passages::choose_pages(index, question, budget);
        choice_times.push_back(milliseconds_since(start));
        const auto at = static_cast<std::size_t>(answering - pages.begin());
        const bool sent = std::find(choice.pages.begin(), choice.pages.end(), at) != choice.pages.end();
        answered += sent ? 1 : 0;
        if (list) {
            std::printf("%s p. %d (%zu pages sent): %s\n", sent ? "sent  " : "MISSED", page_number, choice.pages.size(),
                        question.c_str());
        }
    }
    const auto total = static_cast<int>(labels.at("questions").size());
    std::printf("answering page sent at 50,000 tokens: %d of %d (%.0f%%, target 90%%); choice median %.2f ms\n",
                answered, total, 100.0 * answered / total, median(choice_times));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    measure_speed();
    return argc > 2 ? measure_recall(argc, argv) : 0;
}
