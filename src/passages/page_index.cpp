#include "passages/page_index.h"

#include <algorithm>
#include <string>

#include <sqlite3.h>

#include "common/utf8.h"
#include "passages/search_terms.h"

namespace passages {

namespace {

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepare(sqlite3* database, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

bool execute(sqlite3* database, const char* sql)
{
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Accents are folded on both sides, so "è" finds "e" and the other way round.
constexpr const char* create_table =
    "CREATE VIRTUAL TABLE pages USING fts5(body, tokenize = 'unicode61 remove_diacritics 2')";

}  // namespace

void PageIndex::Close::operator()(sqlite3* database) const { sqlite3_close_v2(database); }

PageIndex::PageIndex(std::vector<Page> pages) : pages_(std::move(pages))
{
    lengths_.reserve(pages_.size());
    for (const Page& page : pages_) {
        lengths_.push_back(utf8::length(page.text));
    }

    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    database_.reset(opened);
    if (status != SQLITE_OK || !execute(opened, create_table) || !execute(opened, "BEGIN")) {
        database_.reset();
        return;
    }
    const Statement insert = prepare(opened, "INSERT INTO pages(rowid, body) VALUES (?1, ?2)");
    bool inserted = insert != nullptr;
    for (std::size_t index = 0; inserted && index < pages_.size(); ++index) {
        const std::string& text = pages_[index].text;
        sqlite3_bind_int64(insert.get(), 1, static_cast<sqlite3_int64>(index));
        sqlite3_bind_text(insert.get(), 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        inserted = sqlite3_step(insert.get()) == SQLITE_DONE;
        sqlite3_reset(insert.get());
    }
    if (!inserted || !execute(opened, "COMMIT")) {
        database_.reset();
    }
}

PageIndex::~PageIndex() = default;

std::vector<PageIndex::Match> PageIndex::search(std::string_view query) const
{
    std::vector<Match> matches;
    const std::string expression = match_expression(search_stems(query));
    if (!database_ || expression.empty()) {
        return matches;
    }
    const Statement select = prepare(database_.get(), "SELECT rowid, bm25(pages) FROM pages WHERE pages MATCH ?1");
    if (!select) {
        return matches;
    }
    sqlite3_bind_text(select.get(), 1, expression.data(), static_cast<int>(expression.size()), SQLITE_STATIC);
    while (sqlite3_step(select.get()) == SQLITE_ROW) {
        const auto page = static_cast<std::size_t>(sqlite3_column_int64(select.get(), 0));
        // BM25 as SQLite gives it is lower for better matches.
        matches.push_back({page, -sqlite3_column_double(select.get(), 1)});
    }
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        return a.score != b.score ? a.score > b.score : a.page < b.page;
    });
    return matches;
}

}  // namespace passages
