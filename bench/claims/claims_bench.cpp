// The claim check measured on labelled answer fragments over real guideline pages, and its time on
// an answer of 50 citations over a corpus of 2,000 pages.
//
//   claims_bench LABELS.json PAGES_DIR [--list]
//
// PAGES_DIR holds one "<file name>.txt" per document: its delimited text as extracted. --list
// prints each fragment that the check gets wrong.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QString>

#include "citation_check/claims.h"

namespace {

struct Fragment {
    std::string id;
    std::string document;
    std::string text;
    std::string label;
    std::string change;
    int cited_page = 0;
};

std::string read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Tally {
    int fragments = 0;
    int to_check = 0;
    int unchecked = 0;
};

double percent(int part, int whole) { return whole == 0 ? 0.0 : 100.0 * part / whole; }

template <typename Work>
double median_ms(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "Uso: claims_bench LABELS.json PAGES_DIR [--list]\n";
        return 2;
    }
    const bool list = argc > 3 && std::string(argv[3]) == "--list";
    const auto labels = nlohmann::json::parse(read(argv[1]));
    std::vector<Fragment> fragments;
    for (const auto& entry : labels.at("fragments")) {
        fragments.push_back({entry.at("id"), entry.at("document"), entry.at("text"), entry.at("label"),
                             entry.at("change"), entry.at("cited_page")});
    }
    std::vector<citations::Document> documents;
    for (const auto& file : std::filesystem::directory_iterator(argv[2])) {
        if (file.path().extension() == ".txt") {
            documents.push_back({QString::fromStdString(file.path().stem().string()),
                                 QString::fromStdString(read(file.path()))});
        }
    }

    // Accuracy on the labelled fragments.
    const citations::Sources sources(documents);
    std::map<std::string, Tally> by_change;
    for (const Fragment& fragment : fragments) {
        const auto claims = citations::check_claims(sources, QString::fromStdString(fragment.text));
        const bool to_check = std::any_of(claims.begin(), claims.end(), [](const citations::Claim& claim) {
            return claim.verdict == citations::Claim::Verdict::to_check;
        });
        const bool unchecked = std::all_of(claims.begin(), claims.end(), [](const citations::Claim& claim) {
            return claim.verdict == citations::Claim::Verdict::unchecked;
        });
        Tally& tally = by_change[fragment.change];
        ++tally.fragments;
        tally.to_check += to_check ? 1 : 0;
        tally.unchecked += unchecked ? 1 : 0;
        const bool wrong = (fragment.label == "supported") == to_check;
        if (list && (wrong || (fragment.label == "supported" && unchecked))) {
            std::cout << (wrong ? "WRONG " : "UNCHECKED ") << fragment.id << ": " << fragment.text << "\n";
            for (const auto& claim : claims) {
                for (const auto& item : claim.items) {
                    std::cout << "    " << item.item.text.toStdString() << " [" << citations::kind_name(item.item.kind)
                              << "] " << citations::verdict_name(item.verdict) << "\n";
                }
            }
        }
    }
    Tally unsupported;
    for (const auto& [change, tally] : by_change) {
        if (change != "none") {
            unsupported.fragments += tally.fragments;
            unsupported.to_check += tally.to_check;
            unsupported.unchecked += tally.unchecked;
        }
    }
    const Tally& supported = by_change["none"];
    std::printf("fragments: %zu (%d supported, %d unsupported)\n", fragments.size(), supported.fragments,
                unsupported.fragments);
    std::printf("recall on unsupported (marked da controllare): %d/%d = %.1f%%\n", unsupported.to_check,
                unsupported.fragments, percent(unsupported.to_check, unsupported.fragments));
    std::printf("false alarms on supported (marked da controllare): %d/%d = %.1f%%\n", supported.to_check,
                supported.fragments, percent(supported.to_check, supported.fragments));
    std::printf("coverage of supported (not non verificabile): %d/%d = %.1f%%\n",
                supported.fragments - supported.unchecked, supported.fragments,
                percent(supported.fragments - supported.unchecked, supported.fragments));
    std::printf("\n%-10s %9s %12s %12s\n", "change", "fragments", "marked", "unchecked");
    for (const auto& [change, tally] : by_change) {
        std::printf("%-10s %9d %5d %5.1f%% %5d %5.1f%%\n", change.c_str(), tally.fragments, tally.to_check,
                    percent(tally.to_check, tally.fragments), tally.unchecked, percent(tally.unchecked, tally.fragments));
    }

    // Time: the real pages repeated over ten documents of 200 pages, and an answer of 50 citations
    // of them, each citing a page that holds the text its fragment was written on.
    std::map<std::pair<std::string, int>, QString> real_pages;
    static const QRegularExpression page_block(
        QStringLiteral(R"(\n--- INIZIO PAGINA (\d+) DI [^\n]*? ---\n(.*?)\n--- FINE PAGINA \1 DI [^\n]*? ---\n)"),
        QRegularExpression::DotMatchesEverythingOption);
    for (const auto& document : documents) {
        auto blocks = page_block.globalMatch(document.text);
        while (blocks.hasNext()) {
            const auto block = blocks.next();
            real_pages.emplace(std::pair(document.filename.toStdString(), block.captured(1).toInt()),
                               block.captured(2));
        }
    }
    std::vector<std::pair<std::string, int>> page_numbers;
    for (const auto& [number, text] : real_pages) {
        page_numbers.push_back(number);
    }
    constexpr int documents_count = 10;
    constexpr int pages_per_document = 200;
    std::vector<citations::Document> corpus;
    for (int d = 0; d < documents_count; ++d) {
        const QString name = QStringLiteral("Corpus %1.pdf").arg(d + 1);
        QString text;
        for (int p = 1; p <= pages_per_document; ++p) {
            const auto& real = page_numbers[static_cast<std::size_t>((d * pages_per_document + p - 1)) % page_numbers.size()];
            text += QStringLiteral("\n--- INIZIO PAGINA %1 DI %2 ---\n%3\n--- FINE PAGINA %1 DI %2 ---\n")
                        .arg(p)
                        .arg(name, real_pages[real]);
        }
        corpus.push_back({name, text});
    }
    QString answer;
    static const QRegularExpression citation(QStringLiteral(R"(\[[^\]]*, Pag\. \d+\])"));
    for (int i = 0; i < 50; ++i) {
        const Fragment& fragment = fragments[static_cast<std::size_t>(i * 3) % fragments.size()];
        const auto where = std::find(page_numbers.begin(), page_numbers.end(),
                                     std::pair(fragment.document, fragment.cited_page));
        const int index = static_cast<int>(where - page_numbers.begin());
        const int d = i % documents_count;
        // The first page of document d whose text is that real page.
        int page = 1;
        while ((d * pages_per_document + page - 1) % static_cast<int>(page_numbers.size()) != index) {
            ++page;
        }
        answer += QString::fromStdString(fragment.text)
                      .replace(citation, QStringLiteral("[Corpus %1.pdf, Pag. %2]").arg(d + 1).arg(page))
                  + QStringLiteral("\n\n");
    }
    const auto index_start = std::chrono::steady_clock::now();
    const citations::Sources large(corpus);
    const double index_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - index_start).count();
    std::size_t claims_found = 0;
    const int runs = 51;
    const double check_ms = median_ms(runs, [&] { claims_found = citations::check_claims(large, answer).size(); });
    const double find_ms = median_ms(runs, [&] { (void)large.find(answer); });
    long long characters = 0;
    for (const auto& document : corpus) {
        characters += document.text.size();
    }
    std::printf("\ntiming: %zu citations over %d pages (%lld characters), median of %d runs\n", claims_found,
                documents_count * pages_per_document, characters, runs);
    std::printf("  indexing (once, in the processing's background job): %.1f ms\n", index_ms);
    std::printf("  claim check of the answer: %.2f ms\n", check_ms);
    std::printf("  peer, citation recognition alone on the same answer: %.2f ms (claim check / peer = %.1f)\n",
                find_ms, check_ms / find_ms);
    return 0;
}
