#include "document_processor/extraction_pipeline.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string_view>

#include "common/utf8.h"
#include "document_processor/extractors.h"
#include "document_processor/file_system.h"
#include "document_processor/machine_limits.h"
#include "document_processor/ocr_engine.h"
#include "document_processor/pdf_reader.h"
#include "document_processor/read_error.h"
#include "document_processor/task_pool.h"
#include "document_processor/tesseract_library.h"
#include "document_processor/text_limit.h"

namespace document_processor {

namespace {

constexpr std::string_view pdf_error_prefix = "Errore nella lettura del PDF ";

// A document of this many pages or fewer is read by one worker: opening it again elsewhere would
// cost more than its pages.
constexpr int min_range_pages = 8;
// Ranges per worker: enough that a worker on a busier core, or one finishing early, finds more to
// do; a worker keeps its document open from one range of it to the next.
constexpr int ranges_per_worker = 16;
constexpr int ocr_dpi = 300;
// A scan may carry a small text layer of its own: a stamp, a page number, a "scanned by" line.
constexpr std::size_t max_scan_layer_chars = 40;
// A few words' worth of ink outside the text layer: less is a speck, a rule or a blank page.
constexpr double min_scan_ink = 0.001;

std::size_t visible_chars(std::string_view text, std::size_t enough)
{
    std::size_t count = 0;
    std::size_t position = 0;
    while (position < text.size() && count < enough) {
        if (!utf8::is_space(utf8::decode(text, position))) {
            ++count;
        }
    }
    return count;
}

// A page is read off its image when its text layer holds next to nothing and something else is
// drawn on it. The drawing is only looked at for such pages, and cheaply, so that a blank page of
// an ordinary text PDF never starts the recogniser.
bool looks_scanned(const PdfReader& pdf, int page, std::string_view layer_text)
{
    return visible_chars(layer_text, max_scan_layer_chars) < max_scan_layer_chars
           && pdf.ink_outside_words(page) >= min_scan_ink;
}

// Room for a text of about `guess` bytes, asked for at once to spare the copies of a growing
// string. A guess may be far off, so it is held to the text limit and a refusal is no failure.
void reserve_guess(std::string& text, std::size_t guess)
{
    try {
        text.reserve(std::min(guess, max_text_size));
    } catch (const std::bad_alloc&) {
    }
}

// A page read off its image; its text goes in at `offset` of its range's text.
struct ScannedPage {
    int index;
    std::size_t offset;
    std::string layer_text;  // kept when nothing can be read off the image
    int layer_tables = 0;
    std::string read_text;
    int read_tables = 0;
    bool unread = false;  // the recogniser could not run
};

struct ScanToRead {
    ScannedPage* page;
    const std::string* path;
};

struct PageRange {
    int first = 0;
    int end = 0;
    std::string text;  // the page blocks, without the scanned pages' texts
    std::int64_t char_count = 0;
    std::int64_t tables = 0;
    std::vector<ScannedPage> scanned;
    bool read = false;  // under the job's join_mutex
};

struct Job {
    const DocumentJob* source = nullptr;
    DocumentStats stats;
    std::vector<PageRange> ranges;
    PdfInfo info;
    // The text of all its ranges so far: the limit holds for the document, however it is split.
    std::atomic<std::size_t> text_size{0};

    // The ranges before this one are in stats.text already, joined while later ones are read.
    std::mutex join_mutex;
    std::size_t joined_ranges = 0;

    std::mutex failure_mutex;
    std::exception_ptr error;
    int error_page = 0;  // the failure at the lowest page wins, as when pages are read in order
};

// What one worker keeps between tasks.
struct Worker {
    const std::string* pdf_path = nullptr;
    std::unique_ptr<PdfReader> pdf;

    // Each worker reads through its own document: the library's documents are not shared.
    const PdfReader& open(const std::string& path)
    {
        if (pdf_path != &path || !pdf) {
            pdf.reset();
            pdf_path = &path;
            pdf = std::make_unique<PdfReader>(path);
        }
        return *pdf;
    }
};

class Pipeline {
public:
    Pipeline(const std::vector<DocumentJob>& sources, const ExtractionOptions& options)
        : options_(options),
          progress_(options.progress ? *options.progress : own_progress_),
          jobs_(sources.size()),
          first_failure_(sources.size())
    {
        for (std::size_t index = 0; index < sources.size(); ++index) {
            jobs_[index].source = &sources[index];
        }
    }

    std::vector<DocumentStats> run()
    {
        worker_count_ = usable_cpu_count();
        workers_.resize(worker_count_);
        TaskPool pool(worker_count_);

        pdfs_to_count_ = static_cast<std::size_t>(std::count_if(
            jobs_.begin(), jobs_.end(), [](const Job& job) { return job.source->kind == DocumentKind::pdf; }));
        for (std::size_t index = 0; index < jobs_.size(); ++index) {
            if (jobs_[index].source->kind == DocumentKind::pdf) {
                pool.add([this, index, &pool](std::size_t worker) { open_pdf(index, worker, pool); });
            }
        }
        for (std::size_t index = 0; index < jobs_.size(); ++index) {
            if (jobs_[index].source->kind != DocumentKind::pdf) {
                pool.add([this, index](std::size_t) { read_whole(index); });
            }
        }
        pool.run();
        throw_if_ended();

        // Every page's text is taken before any image is read, so the number of scanned pages is
        // known while they are read.
        for (auto& job : jobs_) {
            for (auto& range : job.ranges) {
                for (auto& page : range.scanned) {
                    scans_.push_back(ScanToRead{&page, job.source->path});
                }
            }
        }
        progress_.scanned_total = static_cast<std::int64_t>(scans_.size());
        if (!scans_.empty()) {
            // Each recogniser holds tens of megabytes: as many read at once as the memory allows.
            engines_.resize(ocr_worker_count(worker_count_, scans_.size(), available_memory_bytes()));
            for (std::size_t lane = 0; lane < engines_.size(); ++lane) {
                pool.add([this, lane](std::size_t worker) { read_scans(lane, worker); });
            }
        }
        pool.run();
        if (stopped()) {
            throw ExtractionStopped();
        }

        for (std::size_t index = 0; index < jobs_.size(); ++index) {
            if (jobs_[index].source->kind == DocumentKind::pdf) {
                pool.add([this, index](std::size_t) { finish_pdf(index); });
            }
        }
        pool.run();
        throw_if_ended();

        std::vector<DocumentStats> records;
        records.reserve(jobs_.size());
        for (auto& job : jobs_) {
            records.push_back(std::move(job.stats));
        }
        return records;
    }

private:
    bool stopped() const { return progress_.stop.load(); }

    // Skipped: a later job than one that failed, whose result would be dropped anyway.
    bool pointless(std::size_t index) const { return stopped() || index > first_failure_.load(); }

    void fail(std::size_t index, std::exception_ptr error, int page)
    {
        Job& job = jobs_[index];
        {
            const std::lock_guard lock(job.failure_mutex);
            if (!job.error || page < job.error_page) {
                job.error = std::move(error);
                job.error_page = page;
            }
        }
        std::size_t failed = first_failure_.load();
        while (index < failed && !first_failure_.compare_exchange_weak(failed, index)) {
        }
    }

    // Runs a part of a PDF job; a reader's failure becomes the document's one error message.
    template <typename Work>
    void guarded(std::size_t index, int page, Work work)
    {
        Job& job = jobs_[index];
        const auto failure = [&](const std::string& reason) {
            fail(index,
                 std::make_exception_ptr(
                     ExtractionError(std::string(pdf_error_prefix) + job.stats.filename + ": " + reason)),
                 page);
        };
        try {
            work();
        } catch (const ReadError& error) {
            failure(error.what());
        } catch (const std::bad_alloc&) {
            failure("memoria insufficiente");
        } catch (...) {
            // Carried to the calling thread and thrown there, whatever it is.
            fail(index, std::current_exception(), page);
        }
    }

    void counted(std::int64_t pages)
    {
        counted_pages_ += pages;
        if (--pdfs_to_count_ == 0) {
            progress_.pages_total = counted_pages_.load();
        }
    }

    void open_pdf(std::size_t index, std::size_t worker, TaskPool& pool)
    {
        Job& job = jobs_[index];
        const std::string& path = *job.source->path;
        job.stats.filename = base_name(path);
        job.stats.type = "PDF";
        job.stats.filepath = path;
        int pages = 0;
        bool opened = false;
        if (!pointless(index)) {
            guarded(index, 0, [&] {
                require_regular_file(path);
                const PdfReader& pdf = workers_[worker].open(path);
                pages = pdf.page_count();
                job.info = pdf.info();
                opened = true;
            });
        }
        counted(pages);
        if (!opened) {
            return;
        }
        job.stats.pages_or_sections = pages;
        const int range_pages = std::max(min_range_pages,
                                         (pages + static_cast<int>(worker_count_) * ranges_per_worker - 1)
                                             / (static_cast<int>(worker_count_) * ranges_per_worker));
        for (int first = 0; first < pages; first += range_pages) {
            job.ranges.push_back(PageRange{first, std::min(pages, first + range_pages), {}, 0, 0, {}, false});
        }
        for (std::size_t range = 0; range < job.ranges.size(); ++range) {
            pool.add([this, index, range](std::size_t free_worker) { read_range(index, range, free_worker); });
        }
    }

    void read_range(std::size_t index, std::size_t range_index, std::size_t worker)
    {
        Job& job = jobs_[index];
        PageRange& range = job.ranges[range_index];
        guarded(index, range.first, [&] {
            const PdfReader& pdf = workers_[worker].open(*job.source->path);
            for (int page = range.first; page < range.end; ++page) {
                if (pointless(index)) {
                    return;
                }
                const std::size_t size_before = range.text.size();
                page_layout::PageText page_text = pdf.page_text(page);
                const std::string number = std::to_string(page + 1);
                for (const std::string_view piece :
                     {std::string_view("\n--- INIZIO PAGINA "), std::string_view(number), std::string_view(" DI "),
                      std::string_view(job.stats.filename), std::string_view(" ---\n")}) {
                    range.text += piece;
                }
                if (options_.ocr && looks_scanned(pdf, page, page_text.text)) {
                    range.scanned.push_back(
                        ScannedPage{page, range.text.size(), std::move(page_text.text), page_text.tables, {}, 0});
                } else {
                    range.char_count += static_cast<std::int64_t>(utf8::length(page_text.text));
                    range.tables += page_text.tables;
                    range.text += page_text.text;
                }
                for (const std::string_view piece :
                     {std::string_view("\n--- FINE PAGINA "), std::string_view(number), std::string_view(" DI "),
                      std::string_view(job.stats.filename), std::string_view(" ---\n")}) {
                    range.text += piece;
                }
                const std::size_t page_size = range.text.size() - size_before;
                check_text_size(job.text_size += page_size);
                if (page == range.first) {
                    // Pages of one document are alike in size more often than not.
                    reserve_guess(range.text, page_size * static_cast<std::size_t>(range.end - range.first) * 5 / 4);
                }
                ++progress_.pages_done;
            }
            join_read_ranges(job, range);
        });
    }

    // Joining the ranges already read in order while the workers read the next ones leaves
    // little to copy once the last page is read. A range with scanned pages waits for them,
    // and so do the ranges after it.
    void join_read_ranges(Job& job, PageRange& read_range)
    {
        const std::lock_guard lock(job.join_mutex);
        read_range.read = true;
        std::string& text = job.stats.text;
        for (; job.joined_ranges < job.ranges.size(); ++job.joined_ranges) {
            PageRange& range = job.ranges[job.joined_ranges];
            if (!range.read || !range.scanned.empty()) {
                return;
            }
            if (job.joined_ranges == 0) {
                // The whole text guessed from the first range's share of the pages.
                const auto pages = static_cast<std::size_t>(job.stats.pages_or_sections);
                const auto range_pages = static_cast<std::size_t>(range.end - range.first);
                reserve_guess(text, range.text.size() * pages / range_pages * 9 / 8);
            }
            text += range.text;
            job.stats.char_count += range.char_count;
            job.stats.tables += range.tables;
            std::string().swap(range.text);
        }
    }

    void read_whole(std::size_t index)
    {
        if (pointless(index)) {
            return;
        }
        Job& job = jobs_[index];
        try {
            job.stats = job.source->kind == DocumentKind::docx
                            ? read_docx_document(*job.source->path, &progress_.stop)
                            : read_excel_document(*job.source->path, &progress_.stop);
        } catch (...) {
            fail(index, std::current_exception(), 0);
        }
    }

    // One recogniser reading the scanned pages still to be read, in order, with the others.
    void read_scans(std::size_t lane, std::size_t worker)
    {
        if (stopped()) {
            return;
        }
        std::unique_ptr<OcrEngine>& engine = engines_[lane];
        try {
            engine = std::make_unique<OcrEngine>(tesseract_library());
        } catch (const std::bad_alloc&) {
        }
        if (engine && engine->problem() != OcrProblem::none) {
            OcrProblem none = OcrProblem::none;
            ocr_problem_.compare_exchange_strong(none, engine->problem());
        }
        for (std::size_t next = next_scan_++; next < scans_.size() && !stopped(); next = next_scan_++) {
            read_scanned_page(*scans_[next].page, *scans_[next].path, worker, engine.get());
        }
    }

    // A page that cannot be drawn or read keeps the text its layer gave.
    void read_scanned_page(ScannedPage& page, const std::string& path, std::size_t worker, OcrEngine* engine)
    {
        if (engine && engine->problem() != OcrProblem::none) {
            page.unread = true;
        } else if (engine) {
            try {
                // Drawing the page cannot be cut short: a stop is looked at before and after as
                // well as by the recogniser itself.
                const GreyImage image = stopped() ? GreyImage()
                                                  : workers_[worker].open(path).render_grey(page.index, ocr_dpi);
                if (!stopped()) {
                    page_layout::PageText read = engine->read(image, progress_.stop);
                    page.read_text = std::move(read.text);
                    page.read_tables = read.tables;
                }
            } catch (const ReadError&) {
            } catch (const std::bad_alloc&) {
            }
        }
        ++progress_.scanned_done;
    }

    void finish_pdf(std::size_t index)
    {
        Job& job = jobs_[index];
        if (pointless(index)) {
            return;
        }
        guarded(index, static_cast<int>(job.stats.pages_or_sections), [&] {
            std::string& text = job.stats.text;
            const std::span<PageRange> unjoined = std::span(job.ranges).subspan(job.joined_ranges);
            std::size_t size = text.size();
            for (const PageRange& range : unjoined) {
                size += range.text.size();
                for (const auto& page : range.scanned) {
                    size += page.read_text.empty() ? page.layer_text.size() : page.read_text.size();
                }
            }
            check_text_size(size);
            text.reserve(size);
            for (PageRange& range : unjoined) {
                std::size_t copied = 0;
                for (const auto& page : range.scanned) {
                    text.append(range.text, copied, page.offset - copied);
                    copied = page.offset;
                    const std::string& page_text = page.read_text.empty() ? page.layer_text : page.read_text;
                    text += page_text;
                    job.stats.char_count += static_cast<std::int64_t>(utf8::length(page_text));
                    job.stats.ocr_pages += page.read_text.empty() ? 0 : 1;
                    job.stats.tables += page.read_text.empty() ? page.layer_tables : page.read_tables;
                    if (page.unread) {
                        ++job.stats.ocr_unread_pages;
                        job.stats.ocr_unread_reason = ocr_problem_reason(ocr_problem_.load());
                    }
                }
                text.append(range.text, copied);
                job.stats.char_count += range.char_count;
                job.stats.tables += range.tables;
                // Released at once, so the document's text is held about twice at most.
                std::string().swap(range.text);
            }
            set_publication_date(job.stats, detect_publication_date(job.stats.filepath, text, &job.info, nullptr));
        });
    }

    // The first failure in job order, or the stop.
    void throw_if_ended()
    {
        if (stopped()) {
            throw ExtractionStopped();
        }
        const std::size_t failed = first_failure_.load();
        if (failed == jobs_.size()) {
            return;
        }
        const Job& job = jobs_[failed];
        try {
            std::rethrow_exception(job.error);
        } catch (const ExtractionError& error) {
            throw DocumentSetError(error, job.source->set_index, *job.source->path);
        }
    }

    const ExtractionOptions& options_;
    ExtractionProgress own_progress_;
    ExtractionProgress& progress_;
    std::vector<Job> jobs_;
    std::atomic<std::size_t> first_failure_;
    std::vector<Worker> workers_;
    std::vector<ScanToRead> scans_;
    std::atomic<std::size_t> next_scan_{0};
    std::vector<std::unique_ptr<OcrEngine>> engines_;  // one a lane, made by the lane's worker
    std::atomic<OcrProblem> ocr_problem_{OcrProblem::none};
    std::size_t worker_count_ = 1;
    std::atomic<std::size_t> pdfs_to_count_{0};
    std::atomic<std::int64_t> counted_pages_{0};
};

}  // namespace

std::vector<DocumentStats> read_jobs(const std::vector<DocumentJob>& jobs, const ExtractionOptions& options)
{
    return Pipeline(jobs, options).run();
}

}  // namespace document_processor
