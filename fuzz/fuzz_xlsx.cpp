// Any bytes read as a XLSX file must give a text or the document's error, nothing else.
#include <cstddef>
#include <cstdint>

#include "document_processor/document_processor.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile file(data, size);
    try {
        document_processor::extract_excel_text(file.path());
    } catch (const document_processor::ExtractionError&) {
    }
    return 0;
}
