#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document_processor/document_stats.h"

namespace document_processor {

// The one error of the extractors; what() is the Italian message that names the file.
class ExtractionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An extraction ended early because its stop was requested.
class ExtractionStopped : public std::runtime_error {
public:
    ExtractionStopped() : std::runtime_error("estrazione interrotta") {}
};

// What a running extraction has done, for another thread to show, and the way to stop it. The
// page counts cover every PDF of the call; pages_total is 0 until all of them are counted.
// Scanned pages are those whose text layer holds next to nothing and that show something drawn;
// they are read once every page's text is taken, and scanned_total is known from then on.
struct ExtractionProgress {
    std::atomic<std::int64_t> pages_total{0};
    std::atomic<std::int64_t> pages_done{0};
    std::atomic<std::int64_t> scanned_total{0};
    std::atomic<std::int64_t> scanned_done{0};
    // Set from any thread: the workers end at their next page, paragraph or row and the call throws
    // ExtractionStopped.
    std::atomic<bool> stop{false};
};

struct ExtractionOptions {
    // Read the text of scanned pages off their image (Italian and English).
    bool ocr = true;
    // Kept up to date while the call runs, when given; it must outlive the call.
    ExtractionProgress* progress = nullptr;
};

// The failure of one document of process_document_sets, with the index of its list and its path as
// the list gives it.
class DocumentSetError : public ExtractionError {
public:
    DocumentSetError(const ExtractionError& error, std::size_t index, std::string listed_path)
        : ExtractionError(error),
          set_index(index),
          path(std::move(listed_path))
    {}
    std::size_t set_index;
    std::string path;
};

// What to tell the user when scanned pages stay without text because the recogniser cannot run:
// "OCR non disponibile: {reason}. Le pagine scansionate restano senza testo.", with a record's
// ocr_unread_reason.
std::string ocr_unavailable_message(std::string_view reason);

// Stands between two documents' texts in a corpus.
inline constexpr std::string_view corpus_separator = "\n\n=========================================\n\n";

// Extracts every supported document of the list, in order, and joins their texts into a corpus.
// Throws the first document's ExtractionError; nothing is returned then.
// All documents and all pages share one set of workers, one for each core the process may use
// (fewer read scanned pages when the memory is short): a long PDF is read in
// page ranges on several of them, and the texts are joined in page order. Throws
// ExtractionStopped when options.progress->stop is set meanwhile.
std::pair<std::string, std::vector<DocumentStats>> process_documents(const std::vector<std::string>& file_paths,
                                                                     const ExtractionOptions& options = {});

// The records process_documents gives, each with its text, without the corpus: for a caller that
// writes the texts out with corpus_separator between them, and so never holds every text twice.
std::vector<DocumentStats> read_documents(const std::vector<std::string>& file_paths,
                                          const ExtractionOptions& options = {});

// The records' texts in their order with corpus_separator between them.
std::string join_corpus(const std::vector<DocumentStats>& records);

// process_documents for several lists at once, on the same workers: one (corpus, records) pair per
// list. The first failure in the order of the lists and their paths is thrown as a
// DocumentSetError; the documents of the lists after the failed one are not all read then.
std::vector<std::pair<std::string, std::vector<DocumentStats>>> process_document_sets(
    const std::vector<std::vector<std::string>>& sets, const ExtractionOptions& options = {});

std::pair<std::string, DocumentStats> extract_pdf_text(const std::string& filepath,
                                                       const ExtractionOptions& options = {});
std::pair<std::string, DocumentStats> extract_docx_text(const std::string& filepath);
std::pair<std::string, DocumentStats> extract_excel_text(const std::string& filepath);

}  // namespace document_processor
