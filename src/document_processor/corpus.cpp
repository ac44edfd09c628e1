#include <optional>

#include "document_processor/document_processor.h"
#include "document_processor/extraction_pipeline.h"
#include "document_processor/file_system.h"

namespace document_processor {

namespace {

// The older binary .doc and .xls go to the same readers, which reject them with their message.
std::optional<DocumentKind> kind_for(const std::string& path)
{
    const std::string extension = lower_case_extension(path);
    if (extension == ".pdf") {
        return DocumentKind::pdf;
    }
    if (extension == ".docx" || extension == ".doc") {
        return DocumentKind::docx;
    }
    if (extension == ".xlsx" || extension == ".xls") {
        return DocumentKind::xlsx;
    }
    return std::nullopt;
}

// A path with an unsupported extension adds no job and raises no error, so positions in jobs and
// in file_paths can differ.
void add_jobs(std::vector<DocumentJob>& jobs, const std::vector<std::string>& file_paths, std::size_t set_index)
{
    for (const auto& path : file_paths) {
        if (const auto kind = kind_for(path)) {
            jobs.push_back({&path, *kind, set_index});
        }
    }
}

}  // namespace

std::string join_corpus(const std::vector<DocumentStats>& records)
{
    std::size_t corpus_size = 0;
    for (const auto& record : records) {
        corpus_size += record.text.size() + corpus_separator.size();
    }
    std::string corpus;
    corpus.reserve(corpus_size);
    for (const auto& record : records) {
        // Compares addresses, not contents, so a document with empty text still gets its
        // separator: three records give two separators whatever they hold.
        if (&record != &records.front()) {
            corpus += corpus_separator;
        }
        corpus += record.text;
    }
    return corpus;
}

std::vector<DocumentStats> read_documents(const std::vector<std::string>& file_paths, const ExtractionOptions& options)
{
    std::vector<DocumentJob> jobs;
    add_jobs(jobs, file_paths, 0);
    return read_jobs(jobs, options);
}

std::pair<std::string, std::vector<DocumentStats>> process_documents(const std::vector<std::string>& file_paths,
                                                                     const ExtractionOptions& options)
{
    std::vector<DocumentStats> records = read_documents(file_paths, options);
    std::string corpus = join_corpus(records);
    return {std::move(corpus), std::move(records)};
}

std::vector<std::pair<std::string, std::vector<DocumentStats>>> process_document_sets(
    const std::vector<std::vector<std::string>>& sets, const ExtractionOptions& options)
{
    std::vector<DocumentJob> jobs;
    for (std::size_t set_index = 0; set_index < sets.size(); ++set_index) {
        add_jobs(jobs, sets[set_index], set_index);
    }
    std::vector<DocumentStats> records = read_jobs(jobs, options);
    // Sized by the lists, not the jobs: a list without supported files keeps its place with an
    // empty corpus and no records.
    std::vector<std::pair<std::string, std::vector<DocumentStats>>> results(sets.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
        // For lists {a.pdf, b.txt} and {c.docx} the jobs are a.pdf with 0 and c.docx with 1;
        // appending in job order keeps the path order.
        results[jobs[index].set_index].second.push_back(std::move(records[index]));
    }
    for (auto& [corpus, set_records] : results) {
        corpus = join_corpus(set_records);
    }
    return results;
}

}  // namespace document_processor
