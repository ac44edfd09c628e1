// Any bytes read as a PDF file must give a text or the document's error, nothing else. Scanned
// pages are not read off their image here: the recogniser would spend seconds on every input with
// an empty page, on code that is not ours.
#include <cstddef>
#include <cstdint>

#include "document_processor/document_processor.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile file(data, size);
    try {
        document_processor::ExtractionOptions options;
        options.ocr = false;
        document_processor::extract_pdf_text(file.path(), options);
    } catch (const document_processor::ExtractionError&) {
    }
    return 0;
}
