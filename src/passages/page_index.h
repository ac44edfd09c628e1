#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "passages/pages.h"

struct sqlite3;

namespace passages {

// A full-text index of the pages of one document set, held in memory (SQLite FTS5, ranked by BM25).
// Built once, on a worker; then searched from one thread at a time.
class PageIndex {
public:
    explicit PageIndex(std::vector<Page> pages);
    ~PageIndex();
    PageIndex(const PageIndex&) = delete;
    PageIndex& operator=(const PageIndex&) = delete;

    const std::vector<Page>& pages() const { return pages_; }
    // Code points of each page's text, in the order of pages().
    const std::vector<std::size_t>& page_lengths() const { return lengths_; }

    struct Match {
        std::size_t page;  // index in pages()
        double score;      // higher is better
    };
    // The pages holding any word of `query` (by its stems), best first; pages of equal score in
    // document order. Nothing when the query has no word worth searching or the index failed.
    std::vector<Match> search(std::string_view query) const;

private:
    struct Close {
        void operator()(sqlite3* database) const;
    };
    std::vector<Page> pages_;
    std::vector<std::size_t> lengths_;
    std::unique_ptr<sqlite3, Close> database_;
};

}  // namespace passages
