#include "passages/page_choice.h"

#include <algorithm>

namespace passages {

namespace {

constexpr std::string_view corpus_separator = "\n\n=========================================\n\n";

// The corpus being gathered, measured in code points as it grows.
class Gathering {
public:
    Gathering(const PageIndex& index, long long token_budget)
        : index_(index),
          budget_(token_budget),
          taken_(index.pages().size(), false),
          documents_taken_(documents_in(index.pages()), false)
    {}

    // Takes the page when it fits what is left.
    void offer(std::size_t page)
    {
        if (taken_[page]) {
            return;
        }
        const std::size_t document = index_.pages()[page].document;
        std::size_t added = index_.page_lengths()[page];
        if (!documents_taken_[document] && length_ > 0) {
            added += corpus_separator.size();
        }
        // The engine's estimate: a token per four code points, rounded up.
        if (static_cast<long long>((length_ + added + 3) / 4) > budget_) {
            return;
        }
        length_ += added;
        taken_[page] = true;
        documents_taken_[document] = true;
    }

    bool full() const { return static_cast<long long>((length_ + 3) / 4) >= budget_; }

    std::vector<std::size_t> taken() const
    {
        std::vector<std::size_t> pages;
        for (std::size_t page = 0; page < taken_.size(); ++page) {
            if (taken_[page]) {
                pages.push_back(page);
            }
        }
        return pages;
    }

private:
    static std::size_t documents_in(const std::vector<Page>& pages)
    {
        std::size_t count = 0;
        for (const Page& page : pages) {
            count = std::max(count, page.document + 1);
        }
        return count;
    }

    const PageIndex& index_;
    long long budget_;
    std::vector<bool> taken_;
    std::vector<bool> documents_taken_;
    std::size_t length_ = 0;
};

}  // namespace

std::string corpus_of(const std::vector<Page>& pages, const std::vector<std::size_t>& chosen)
{
    std::string corpus;
    for (std::size_t at = 0; at < chosen.size(); ++at) {
        const Page& page = pages[chosen[at]];
        if (at > 0 && pages[chosen[at - 1]].document != page.document) {
            corpus.append(corpus_separator);
        }
        corpus.append(page.text);
    }
    return corpus;
}

PageChoice choose_pages(const PageIndex& index, std::string_view query, long long token_budget)
{
    Gathering gathering(index, token_budget);
    const std::vector<Page>& pages = index.pages();
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (pages[page].number == 1) {
            gathering.offer(page);
        }
    }
    for (const PageIndex::Match& match : index.search(query)) {
        if (gathering.full()) {
            break;
        }
        gathering.offer(match.page);
    }
    PageChoice choice;
    choice.pages = gathering.taken();
    choice.corpus = corpus_of(pages, choice.pages);
    return choice;
}

std::string folded_ranges(const std::vector<int>& numbers)
{
    std::string text;
    for (std::size_t at = 0; at < numbers.size();) {
        std::size_t last = at;
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1) {
            ++last;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(numbers[at]);
        if (last > at) {
            text += '-';
            text += std::to_string(numbers[last]);
        }
        at = last + 1;
    }
    return text;
}

std::string chosen_pages_list(const std::vector<Page>& pages, const std::vector<std::size_t>& chosen,
                              const std::vector<std::string>& filenames)
{
    std::string text;
    for (std::size_t at = 0; at < chosen.size();) {
        const std::size_t document = pages[chosen[at]].document;
        std::vector<int> numbers;
        for (; at < chosen.size() && pages[chosen[at]].document == document; ++at) {
            numbers.push_back(pages[chosen[at]].number);
        }
        if (!text.empty()) {
            text += "; ";
        }
        text += (document < filenames.size() ? filenames[document] : std::string()) + " pagg. "
                + folded_ranges(numbers);
    }
    return text;
}

}  // namespace passages
