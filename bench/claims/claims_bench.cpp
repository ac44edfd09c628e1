// The claim check measured on sets of labelled answer fragments over real guideline pages, each set
// with only its own documents loaded and then with the documents of every set loaded at once; its
// time on an answer of 50 citations over a corpus of 2,000 pages, and on answers of 25,000 to
// 100,000 citations.
//
//   claims_bench LABELS.json PAGES_DIR [LABELS.json PAGES_DIR ...] [--list]
//
// PAGES_DIR holds one "<file name>.txt" per document: its delimited text as extracted. Fragments
// may belong to a half ("tune", "held_out"), reported apart. --list prints each fragment that the
// check gets wrong, with the documents of its own set loaded, except those of the held-out half: the
// rules are tuned on what it prints, and the held-out half is read only as totals.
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
    std::string half;
    std::string language;
};

struct LabelledSet {
    std::string name;
    std::vector<Fragment> fragments;
    std::vector<citations::Document> documents;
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
    int confirmed = 0;  // every claim confirmed, none to check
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

LabelledSet read_set(const std::string& labels_path, const std::string& pages_dir)
{
    LabelledSet set;
    set.name = std::filesystem::path(labels_path).stem().string();
    const auto labels = nlohmann::json::parse(read(labels_path));
    for (const auto& entry : labels.at("fragments")) {
        set.fragments.push_back({entry.at("id"), entry.at("document"), entry.at("text"), entry.at("label"),
                                 entry.at("change"), entry.at("cited_page"), entry.value("half", std::string("all")),
                                 entry.value("language", std::string())});
    }
    for (const auto& file : std::filesystem::directory_iterator(pages_dir)) {
        if (file.path().extension() == ".txt") {
            set.documents.push_back(
                {QString::fromStdString(file.path().stem().string()), QString::fromStdString(read(file.path()))});
        }
    }
    return set;
}

// Recall, errors reported confirmed, false alarms and coverage of the fragments, by half, and per
// kind of seeded change.
void report(const LabelledSet& set, const citations::Sources& sources, const std::string& loaded, bool list)
{
    std::map<std::string, std::map<std::string, Tally>> by_half;  // half -> change -> tally
    for (const Fragment& fragment : set.fragments) {
        const auto claims = citations::check_claims(sources, QString::fromStdString(fragment.text));
        const bool to_check = std::any_of(claims.begin(), claims.end(), [](const citations::Claim& claim) {
            return claim.verdict == citations::Claim::Verdict::to_check;
        });
        const bool unchecked = std::all_of(claims.begin(), claims.end(), [](const citations::Claim& claim) {
            return claim.verdict == citations::Claim::Verdict::unchecked;
        });
        std::vector<std::string> halves{fragment.half};
        if (fragment.half != "all") {
            halves.emplace_back("all");
        }
        for (const std::string& half : halves) {
            Tally& tally = by_half[half][fragment.change];
            ++tally.fragments;
            tally.to_check += to_check ? 1 : 0;
            tally.unchecked += unchecked ? 1 : 0;
            tally.confirmed += !to_check && !unchecked ? 1 : 0;
        }
        const bool wrong = (fragment.label == "supported") == to_check;
        if (list && fragment.half != "held_out" && (wrong || (fragment.label == "supported" && unchecked))) {
            std::cout << (wrong ? "WRONG " : "UNCHECKED ") << fragment.id << ": " << fragment.text << "\n";
            for (const auto& claim : claims) {
                for (const auto& item : claim.items) {
                    std::cout << "    " << item.item.text.toStdString() << " [" << citations::kind_name(item.item.kind)
                              << "] " << citations::verdict_name(item.verdict) << "\n";
                }
            }
        }
    }
    for (auto& [half, by_change] : by_half) {
        Tally unsupported;
        for (const auto& [change, tally] : by_change) {
            if (change != "none") {
                unsupported.fragments += tally.fragments;
                unsupported.to_check += tally.to_check;
                unsupported.unchecked += tally.unchecked;
                unsupported.confirmed += tally.confirmed;
            }
        }
        const Tally& supported = by_change["none"];
        std::printf("\n== %s, half %s, %s\n", set.name.c_str(), half.c_str(), loaded.c_str());
        std::printf("fragments: %d (%d supported, %d unsupported)\n", supported.fragments + unsupported.fragments,
                    supported.fragments, unsupported.fragments);
        std::printf("recall on unsupported (marked da controllare): %d/%d = %.1f%%\n", unsupported.to_check,
                    unsupported.fragments, percent(unsupported.to_check, unsupported.fragments));
        std::printf("errors reported confirmed (unsupported marked confermata): %d/%d = %.1f%%\n",
                    unsupported.confirmed, unsupported.fragments,
                    percent(unsupported.confirmed, unsupported.fragments));
        std::printf("false alarms on supported (marked da controllare): %d/%d = %.1f%%\n", supported.to_check,
                    supported.fragments, percent(supported.to_check, supported.fragments));
        std::printf("coverage of supported (not non verificabile): %d/%d = %.1f%%\n",
                    supported.fragments - supported.unchecked, supported.fragments,
                    percent(supported.fragments - supported.unchecked, supported.fragments));
        std::printf("%-20s %9s %12s %12s %12s\n", "change", "fragments", "marked", "unchecked", "confirmed");
        for (const auto& [change, tally] : by_change) {
            std::printf("%-20s %9d %5d %5.1f%% %5d %5.1f%% %5d %5.1f%%\n", change.c_str(), tally.fragments,
                        tally.to_check, percent(tally.to_check, tally.fragments), tally.unchecked,
                        percent(tally.unchecked, tally.fragments), tally.confirmed,
                        percent(tally.confirmed, tally.fragments));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool list = !arguments.empty() && arguments.back() == "--list";
    if (list) {
        arguments.pop_back();
    }
    if (arguments.size() < 2 || arguments.size() % 2 != 0) {
        std::cerr << "Uso: claims_bench LABELS.json PAGES_DIR [LABELS.json PAGES_DIR ...] [--list]\n";
        return 2;
    }
    std::vector<LabelledSet> sets;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        sets.push_back(read_set(arguments[i], arguments[i + 1]));
    }

    // Accuracy on the labelled fragments: each set with its own documents, then with all at once.
    std::vector<citations::Document> all_documents;
    for (const LabelledSet& set : sets) {
        report(set, citations::Sources(set.documents), "its own documents loaded", list);
        all_documents.insert(all_documents.end(), set.documents.begin(), set.documents.end());
    }
    if (sets.size() > 1) {
        const citations::Sources everything(all_documents);
        for (const LabelledSet& set : sets) {
            report(set, everything, "the documents of every set loaded at once", false);
        }
    }
    const std::vector<Fragment>& fragments = sets.front().fragments;
    const std::vector<citations::Document>& documents = sets.front().documents;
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
            const auto& real =
                page_numbers[static_cast<std::size_t>((d * pages_per_document + p - 1)) % page_numbers.size()];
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
    std::printf("  peer, citation recognition alone on the same answer: %.2f ms (claim check / peer = %.1f)\n", find_ms,
                check_ms / find_ms);

    // Answers of many citations, as a model caught in a loop writes them: the same 50 claims over
    // and over, in sentences of their own, then all in one sentence. Linear time keeps the time per
    // citation flat.
    std::printf("\nmany citations over the same %d pages (time per citation should stay flat)\n",
                documents_count * pages_per_document);
    QString one_sentence;
    for (const QString& line : answer.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        static const QRegularExpression sentence_end(QStringLiteral(R"([.!?]\s*(\[[^\]]*\])?\s*$)"));
        one_sentence += QString(line).replace(sentence_end, QStringLiteral(" \\1,")) + u' ';
    }
    for (const bool in_one_sentence : {false, true}) {
        for (const int wanted : {25'000, 50'000, 100'000}) {
            const QString& unit = in_one_sentence ? one_sentence : answer;
            const int per_unit = std::max<int>(1, static_cast<int>(large.find(unit).size()));
            const QString many = unit.repeated((wanted + per_unit - 1) / per_unit);
            citations::CheckWork work;
            std::size_t checked = 0;
            const double ms = median_ms(3, [&] {
                work = citations::CheckWork{};
                checked = citations::check_claims(large, many, large.find(many), work).size();
            });
            std::printf("  %-13s %7zu citations: %8.0f ms, %.1f us per citation%s\n",
                        in_one_sentence ? "one sentence," : "sentences,", checked, ms, 1000.0 * ms / checked,
                        work.stopped ? " (stopped at its limit of work)" : "");
        }
    }
    return 0;
}
