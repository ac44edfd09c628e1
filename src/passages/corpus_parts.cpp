#include "passages/corpus_parts.h"

#include "common/utf8.h"
#include "passages/page_choice.h"

namespace passages {

namespace {

constexpr std::size_t separator_length = 45;  // "\n\n", 41 equals signs, "\n\n"

long long tokens_of_length(std::size_t length) { return static_cast<long long>((length + 3) / 4); }

}  // namespace

std::vector<CorpusPart> split_into_parts(const std::vector<Page>& pages, long long token_budget)
{
    std::vector<std::size_t> lengths;
    lengths.reserve(pages.size());
    for (const Page& page : pages) {
        lengths.push_back(utf8::length(page.text));
    }

    std::vector<std::vector<std::size_t>> parts;
    std::size_t part_length = 0;
    const auto start_part = [&] {
        parts.emplace_back();
        part_length = 0;
    };
    // Adds the pages [first, last) of one document to the current part.
    const auto add_run = [&](std::size_t first, std::size_t last, std::size_t length) {
        if (!parts.back().empty()) {
            part_length += separator_length;
        }
        for (std::size_t page = first; page < last; ++page) {
            parts.back().push_back(page);
        }
        part_length += length;
    };

    start_part();
    for (std::size_t first = 0; first < pages.size();) {
        std::size_t last = first;
        std::size_t document_length = 0;
        while (last < pages.size() && pages[last].document == pages[first].document) {
            document_length += lengths[last++];
        }
        const std::size_t joined = part_length + (parts.back().empty() ? 0 : separator_length) + document_length;
        if (tokens_of_length(joined) <= token_budget) {
            add_run(first, last, document_length);
        } else if (tokens_of_length(document_length) <= token_budget) {
            start_part();
            add_run(first, last, document_length);
        } else {
            // Runs of pages, each as long as the part still takes.
            if (!parts.back().empty()) {
                start_part();
            }
            for (std::size_t page = first; page < last; ++page) {
                if (!parts.back().empty() && tokens_of_length(part_length + lengths[page]) > token_budget) {
                    start_part();
                }
                parts.back().push_back(page);
                part_length += lengths[page];
            }
        }
        first = last;
    }
    if (parts.back().empty()) {
        parts.pop_back();
    }

    std::vector<CorpusPart> result;
    result.reserve(parts.size());
    for (std::vector<std::size_t>& part : parts) {
        std::string corpus = corpus_of(pages, part);
        result.push_back({std::move(part), std::move(corpus)});
    }
    return result;
}

}  // namespace passages
