// veltaris-corpus: prints the corpus that the program would send for the given documents, or with
// --json their records (without the text), or with --check-answer the check of an answer's
// citations and claims against them, or with --recommendations the recommendations they print. Scanned pages are read off their image unless --no-ocr is
// given; when the recogniser cannot run, says so once on standard error and goes on without their
// text. Documents unchanged since the program or this tool last read them come from the program's
// document cache, unless --no-cache is given. On an extraction error, prints its message on
// standard error and exits with status 1.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <QCoreApplication>

#include "check_answer.h"
#include "document_processor/document_processor.h"
#include "recommendations/recommendation.h"
#include "workspace_store/document_cache.h"
#include "workspace_store/storage_paths.h"

namespace {

constexpr std::string_view usage =
    "Uso: veltaris-corpus [--json] [--no-ocr] [--no-cache] [--] FILE...\n"
    "     veltaris-corpus --check-answer RISPOSTA.md [--no-ocr] [--no-cache] [--] FILE...\n"
    "     veltaris-corpus --recommendations [--no-ocr] [--no-cache] [--] FILE...\n"
    "Stampa il corpus estratto dai documenti (PDF, DOCX, XLSX) nell'ordine dato;\n"
    "con --json stampa invece i record dei documenti, senza il testo;\n"
    "con --check-answer stampa in JSON la verifica delle citazioni e delle affermazioni\n"
    "della risposta (Markdown UTF-8) sui documenti;\n"
    "con --recommendations stampa in JSON le raccomandazioni dei documenti, con classe e livello.\n"
    "Le pagine scansionate sono lette con l'OCR, tranne con --no-ocr.\n"
    "I documenti non cambiati dall'ultima lettura sono presi dalla cache del programma,\n"
    "tranne con --no-cache.\n";

// An empty text as null: nothing is known.
nlohmann::ordered_json text_or_null(const std::string& text)
{
    return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

std::string records_json(const std::vector<document_processor::DocumentStats>& records)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& record : records) {
        array.push_back({{"filename", record.filename},
                         {"type", record.type},
                         {"pages_or_sections", record.pages_or_sections},
                         {"char_count", record.char_count},
                         {"filepath", record.filepath},
                         {"pub_date", record.pub_date},
                         {"pub_date_source", text_or_null(record.pub_date_source)},
                         {"pub_date_context", text_or_null(record.pub_date_context)},
                         {"pub_date_page", record.pub_date_page == 0 ? nlohmann::ordered_json(nullptr)
                                                                     : nlohmann::ordered_json(record.pub_date_page)},
                         {"ocr_pages", record.ocr_pages},
                         {"ocr_unread_pages", record.ocr_unread_pages},
                         {"tables", record.tables}});
    }
    // File names are not always UTF-8; they are shown with U+FFFD instead of failing.
    return array.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string recommendations_json(const std::vector<document_processor::DocumentStats>& records)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& found : recommendations::find_all(records)) {
        nlohmann::ordered_json drugs = nlohmann::ordered_json::array();
        for (const QString& drug : found.drugs) {
            drugs.push_back(drug.toStdString());
        }
        list.push_back({{"file", found.file.toStdString()},
                        {"place", found.place.toStdString()},
                        {"topic", found.topic.toStdString()},
                        {"text", found.text.toStdString()},
                        {"class", found.recommendation_class.toStdString()},
                        {"level", found.level.toStdString()},
                        {"scheme", recommendations::scheme_name(found.scheme)},
                        {"drugs", std::move(drugs)}});
    }
    nlohmann::ordered_json output;
    output["recommendations"] = std::move(list);
    return output.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void warn_of_unread_scans(const std::vector<document_processor::DocumentStats>& records)
{
    const auto unread = std::find_if(records.begin(), records.end(),
                                     [](const auto& record) { return record.ocr_unread_pages > 0; });
    if (unread != records.end()) {
        std::cerr << document_processor::ocr_unavailable_message(unread->ocr_unread_reason) << "\n";
    }
}

bool write_out(std::string_view output)
{
    return std::fwrite(output.data(), 1, output.size(), stdout) == output.size() && std::fflush(stdout) == 0;
}

// The corpus written text by text, so that it is never held beside the records' texts.
bool write_corpus(const std::vector<document_processor::DocumentStats>& records)
{
    for (const auto& record : records) {
        if (&record != &records.front() && !write_out(document_processor::corpus_separator)) {
            return false;
        }
        if (!write_out(record.text)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    bool json = false;
    bool listing_recommendations = false;
    std::optional<std::string> answer;
    bool cached = true;
    document_processor::ExtractionOptions options;
    bool options_done = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!options_done && argument == "--json") {
            json = true;
        } else if (!options_done && argument == "--check-answer") {
            if (i + 1 >= argc) {
                std::cerr << "veltaris-corpus: --check-answer vuole il file della risposta\n" << usage;
                return 2;
            }
            answer = argv[++i];
        } else if (!options_done && argument == "--recommendations") {
            listing_recommendations = true;
        } else if (!options_done && argument == "--no-ocr") {
            options.ocr = false;
        } else if (!options_done && argument == "--no-cache") {
            cached = false;
        } else if (!options_done && argument == "--") {
            options_done = true;
        } else if (!options_done && (argument == "--help" || argument == "-h")) {
            std::cout << usage;
            return 0;
        } else if (!options_done && argument.starts_with("-") && argument.size() > 1) {
            std::cerr << "veltaris-corpus: opzione sconosciuta " << argument << "\n" << usage;
            return 2;
        } else {
            paths.emplace_back(argument);
        }
    }

    if (paths.empty()) {
        std::cerr << usage;
        return 2;
    }
    std::optional<std::string> answer_text;
    if (answer) {
        answer_text = read_answer(*answer);
        if (!answer_text) {
            return 1;
        }
    }
    try {
        // The same cache file as the program's: the folder is named after it.
        QCoreApplication::setApplicationName(QString::fromUtf8(workspace_store::application_name));
        workspace_store::CacheUse cache;
        if (cached) {
            cache.file = workspace_store::document_cache_file();
        }
        const auto records = workspace_store::read_documents(cache, paths, options);
        warn_of_unread_scans(records);
        if (answer_text) {
            return print_answer_check(*answer_text, records);
        }
        const bool written = listing_recommendations ? write_out(recommendations_json(records))
                             : json                  ? write_out(records_json(records))
                                                     : write_corpus(records);
        if (!written) {
            std::perror("veltaris-corpus");
            return 1;
        }
    } catch (const document_processor::ExtractionError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
