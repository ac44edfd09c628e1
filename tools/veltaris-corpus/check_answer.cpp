#include "check_answer.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include <nlohmann/json.hpp>

#include <QString>

#include "citation_check/claims.h"

namespace {

using nlohmann::ordered_json;

std::string utf8(const QString& text) { return text.toStdString(); }

ordered_json claims_json(const citations::Sources& sources, const QString& answer,
                         const std::vector<citations::Claim>& claims, bool stopped, bool terms_checked)
{
    ordered_json list = ordered_json::array();
    for (const citations::Claim& claim : claims) {
        const citations::Citation& citation = claim.citation;
        ordered_json items = ordered_json::array();
        for (const citations::ItemCheck& item : claim.items) {
            ordered_json found_at = nullptr;
            if (item.document >= 0) {
                found_at = utf8(sources.documents()[static_cast<std::size_t>(item.document)].filename
                                + QStringLiteral(", ") + item.place);
            }
            items.push_back({{"text", utf8(item.item.text)},
                             {"kind", citations::kind_name(item.item.kind)},
                             {"verdict", citations::verdict_name(item.verdict)},
                             {"disagreement", citations::disagreement_name(item.disagreement)},
                             {"found_at", found_at}});
        }
        list.push_back({{"text", utf8(answer.mid(citation.begin, citation.end - citation.begin))},
                        {"file", utf8(citation.filename)},
                        {"place", utf8(citation.place())},
                        {"verified", citation.verified},
                        {"verdict", citations::verdict_name(claim.verdict)},
                        {"claim", utf8(claim.text)},
                        {"items", std::move(items)}});
    }
    return ordered_json{{"citations", std::move(list)}, {"check_stopped", stopped}, {"terms_checked", terms_checked}};
}

}  // namespace

std::optional<std::string> read_answer(const std::string& answer_path)
{
    std::string bytes;
    bool read = false;
    try {
        std::ifstream in(answer_path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        read = in.is_open() && !in.bad();
    } catch (const std::ios_base::failure&) {
        read = false;  // a directory, or a read that failed half-way
    }
    if (!read) {
        std::cerr << "Errore nella lettura della risposta " << answer_path << ": file non leggibile\n";
        return std::nullopt;
    }
    return bytes;
}

int print_answer_check(const std::string& answer, const std::vector<document_processor::DocumentStats>& records)
{
    std::vector<citations::Document> documents;
    for (const auto& record : records) {
        documents.push_back({QString::fromStdString(record.filename), QString::fromStdString(record.text)});
    }
    const citations::Sources sources(std::move(documents));
    const QString text = QString::fromUtf8(answer.data(), static_cast<qsizetype>(answer.size()));
    citations::CheckWork work;
    const citations::WordLists& words = citations::WordLists::installed();
    if (!words.available()) {
        std::cerr << "Elenchi di parole italiane e inglesi non trovati ("
                  << citations::WordLists::installed_paths().join(QStringLiteral(", ")).toStdString()
                  << "): i termini specialistici delle affermazioni non sono verificati\n";
    }
    const std::vector<citations::Claim> claims = citations::check_claims(sources, text, sources.find(text), work,
                                                                         words);
    if (work.stopped) {
        std::cerr << "Verifica delle affermazioni interrotta: troppe citazioni, le restanti sono elencate senza "
                     "verifica\n";
    }
    const std::string output = claims_json(sources, text, claims, work.stopped, words.available())
                                   .dump(2, ' ', false, ordered_json::error_handler_t::replace)
                               + "\n";
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
        std::perror("veltaris-corpus");
        return 1;
    }
    return 0;
}
