// The recommendations tab on 5,000 recommendations: the time to list them (the rows set),
// to filter them by a drug and by two words, to untick a class and to sort by class, each until the
// table is drawn again, on the UI thread; against Qt's own fixed-string filter on the text column
// of the same rows in the same run. With PDF files given, also the time to find their
// recommendations against the time to read them.
//
//   list_bench [FILE.pdf...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>

#include "app/recommendations/recommendation_table.h"
#include "document_processor/document_processor.h"
#include "recommendations/recommendation.h"

namespace {

const char* const drugs[] = {"dapagliflozin", "empagliflozin",  "ramipril",   "enalapril",   "bisoprolol",
                             "carvedilol",    "spironolactone", "eplerenone", "furosemide",  "apixaban",
                             "rivaroxaban",   "edoxaban",       "warfarin",   "metformin",   "atorvastatin",
                             "rosuvastatin",  "ezetimibe",      "ticagrelor", "clopidogrel", "aspirin"};
const char* const classes[] = {"I", "IIa", "IIb", "III"};
const char* const levels[] = {"A", "B", "C"};

// 50 guidelines of 100 recommendations, on pages of ten rows.
std::vector<recommendations::Recommendation> many_recommendations()
{
    std::vector<recommendations::Recommendation> all;
    for (int g = 0; g < 50; ++g) {
        const QString file = QStringLiteral("Linea guida %1.pdf").arg(g + 1);
        QString text;
        for (int page = 0; page < 10; ++page) {
            text += QStringLiteral("\n--- INIZIO PAGINA %1 DI %2 ---\nRecommendations for the treatment of "
                                   "condition %3 | Classa | Levelb\n")
                        .arg(page + 1)
                        .arg(file)
                        .arg(page);
            for (int row = 0; row < 10; ++row) {
                const int n = g * 100 + page * 10 + row;
                text += QStringLiteral(
                            "In patients with heart failure and reduced ejection fraction, %1 is "
                            "recommended to reduce the risk of hospitalization and death (n %2).%3 | %4 | %5\n")
                            .arg(QString::fromLatin1(drugs[n % 20]))
                            .arg(n)
                            .arg(QChar(u'a' + n % 3))
                            .arg(QString::fromLatin1(classes[n % 4]), QString::fromLatin1(levels[n % 3]));
            }
            text += QStringLiteral("--- FINE PAGINA %1 DI %2 ---\n").arg(page + 1).arg(file);
        }
        auto found = recommendations::find(text, file, static_cast<std::size_t>(g));
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

template <typename Step>
double drawn_ms(QTableView& view, Step step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    view.viewport()->repaint();
    QCoreApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

struct Times {
    std::vector<double> values;
    void add(double ms) { values.push_back(ms); }
    double median()
    {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const auto found = many_recommendations();
    std::printf("recommendations: %zu\n", found.size());

    RecommendationTable table;
    RecommendationFilter filter;
    filter.setSourceModel(&table);
    filter.setSortRole(RecommendationTable::sort_role);
    QTableView view;
    view.setModel(&filter);
    view.setSortingEnabled(true);
    view.horizontalHeader()->setSectionResizeMode(RecommendationTable::text, QHeaderView::Stretch);
    view.resize(900, 500);
    view.show();
    QCoreApplication::processEvents();

    // Qt's own filter on the same rows: case folded, a fixed string in the text column only.
    RecommendationTable peer_table;
    peer_table.set_recommendations(found);
    QSortFilterProxyModel peer;
    peer.setSourceModel(&peer_table);
    peer.setFilterKeyColumn(RecommendationTable::text);
    peer.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTableView peer_view;
    peer_view.setModel(&peer);
    peer_view.resize(900, 500);
    peer_view.show();
    QCoreApplication::processEvents();

    Times listing, by_drug, by_words, by_class, by_sort, cleared, peer_drug;
    for (int run = 0; run < 11; ++run) {
        listing.add(drawn_ms(view, [&] { table.set_recommendations(found); }));
        by_drug.add(drawn_ms(view, [&] { filter.set_query(QStringLiteral("dapagliflozina")); }));
        by_words.add(drawn_ms(view, [&] { filter.set_query(QStringLiteral("ramipril hospitalization")); }));
        by_class.add(drawn_ms(view, [&] { filter.set_strength_shown(recommendations::Strength::iib, false); }));
        cleared.add(drawn_ms(view, [&] {
            filter.set_strength_shown(recommendations::Strength::iib, true);
            filter.set_query(QString());
        }));
        // All 5,000 rows shown again: sorted whole.
        by_sort.add(drawn_ms(view, [&] {
            view.sortByColumn(RecommendationTable::recommendation_class,
                              run % 2 == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
        }));
        peer_drug.add(drawn_ms(peer_view, [&] {
            peer.setFilterFixedString(run % 2 == 0 ? QStringLiteral("dapagliflozin") : QStringLiteral("ramipril"));
        }));
    }
    const double peer_ms = peer_drug.median();
    const auto report = [&](const char* what, Times& times) {
        const double ms = times.median();
        std::printf("%-34s %8.2f ms  %5.2fx Qt's fixed-string filter  (frame: 16 ms)\n", what, ms,
                    peer_ms > 0 ? ms / peer_ms : 0.0);
    };
    report("list 5,000 (rows set)", listing);
    report("filter by a drug (Italian name)", by_drug);
    report("filter by two words", by_words);
    report("untick class IIb", by_class);
    report("sort 5,000 by class", by_sort);
    report("clear the filter", cleared);
    std::printf("%-34s %8.2f ms\n", "Qt's fixed-string filter (peer)", peer_ms);

    if (argc > 1) {
        std::vector<std::string> paths(argv + 1, argv + argc);
        document_processor::ExtractionOptions options;
        options.ocr = false;
        const auto read_start = std::chrono::steady_clock::now();
        const auto records = document_processor::read_documents(paths, options);
        const auto read_end = std::chrono::steady_clock::now();
        // The first finding of a process also loads the word lists drugs are told from words by,
        // once; every later one, as at each new processing, finds only.
        const auto listed = recommendations::find_all(records);
        const auto find_end = std::chrono::steady_clock::now();
        Times again;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            recommendations::find_all(records);
            again.add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        const double read_ms = std::chrono::duration<double, std::milli>(read_end - read_start).count();
        const double find_ms = std::chrono::duration<double, std::milli>(find_end - read_end).count();
        std::printf(
            "read %zu documents: %.1f ms; find their %zu recommendations: first %.1f ms (%.2f%% of the reading, "
            "word lists loaded with it), then %.1f ms (%.2f%%)\n",
            records.size(), read_ms, listed.size(), find_ms, 100.0 * find_ms / read_ms, again.median(),
            100.0 * again.median() / read_ms);
    }
    return 0;
}
