#pragma once

#include <string>
#include <vector>

#include "document_processor/document_stats.h"

// Records of documents as the extractors write them, built from their pages' texts.
namespace test_documents {

inline document_processor::DocumentStats pdf(const std::string& filename, const std::vector<std::string>& pages)
{
    document_processor::DocumentStats document;
    document.filename = filename;
    document.type = "PDF";
    for (std::size_t at = 0; at < pages.size(); ++at) {
        const std::string number = std::to_string(at + 1);
        document.text += "\n--- INIZIO PAGINA " + number + " DI " + filename + " ---\n" + pages[at]
                         + "\n--- FINE PAGINA " + number + " DI " + filename + " ---\n";
    }
    document.pages_or_sections = static_cast<std::int64_t>(pages.size());
    return document;
}

}  // namespace test_documents
