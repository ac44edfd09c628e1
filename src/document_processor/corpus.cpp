#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

#include "document_processor/document_processor.h"
#include "document_processor/extractors.h"
#include "document_processor/file_system.h"

namespace document_processor {

namespace {

using Extractor = DocumentStats (*)(const std::string&);

// The older binary .doc and .xls go to the same readers, which reject them with their message.
Extractor extractor_for(const std::string& path)
{
    const std::string extension = lower_case_extension(path);
    if (extension == ".pdf") {
        return read_pdf_document;
    }
    if (extension == ".docx" || extension == ".doc") {
        return read_docx_document;
    }
    if (extension == ".xlsx" || extension == ".xls") {
        return read_excel_document;
    }
    return nullptr;
}

struct Job {
    const std::string* path;
    Extractor extractor;
    std::optional<DocumentStats> stats;
    std::exception_ptr error;
};

// Extracts the jobs on a few threads. A job after the first failed one is not started: only the
// first failure in path order is reported, and nothing is returned with it.
void run_jobs(std::vector<Job>& jobs)
{
    std::atomic<std::size_t> next_job {0};
    std::atomic<std::size_t> first_failure {jobs.size()};
    const auto work = [&] {
        for (std::size_t index = next_job++; index < jobs.size(); index = next_job++) {
            if (index > first_failure.load()) {
                continue;
            }
            Job& job = jobs[index];
            try {
                job.stats = job.extractor(*job.path);
            } catch (...) {
                // Carried to the calling thread and thrown there, whatever it is.
                job.error = std::current_exception();
                std::size_t failed = first_failure.load();
                while (index < failed && !first_failure.compare_exchange_weak(failed, index)) {
                }
            }
        }
    };
    const std::size_t thread_count =
        std::min<std::size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> helpers;
    for (std::size_t helper = 1; helper < thread_count; ++helper) {
        helpers.emplace_back(work);
    }
    work();
}

}  // namespace

std::vector<DocumentStats> read_documents(const std::vector<std::string>& file_paths)
{
    std::vector<Job> jobs;
    for (const auto& path : file_paths) {
        if (const Extractor extractor = extractor_for(path)) {
            jobs.push_back({&path, extractor, std::nullopt, nullptr});
        }
    }
    run_jobs(jobs);
    for (const auto& job : jobs) {
        if (job.error) {
            std::rethrow_exception(job.error);
        }
    }
    std::vector<DocumentStats> records;
    records.reserve(jobs.size());
    for (auto& job : jobs) {
        records.push_back(std::move(*job.stats));
    }
    return records;
}

std::pair<std::string, std::vector<DocumentStats>> process_documents(const std::vector<std::string>& file_paths)
{
    std::vector<DocumentStats> records = read_documents(file_paths);
    std::size_t corpus_size = 0;
    for (const auto& record : records) {
        corpus_size += record.text.size() + corpus_separator.size();
    }
    std::string corpus;
    corpus.reserve(corpus_size);
    for (const auto& record : records) {
        if (&record != &records.front()) {
            corpus += corpus_separator;
        }
        corpus += record.text;
    }
    return {std::move(corpus), std::move(records)};
}

}  // namespace document_processor
