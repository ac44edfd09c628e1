#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "document_processor/grey_image.h"
#include "page_layout/page_layout.h"

namespace tesseract {
class TessBaseAPI;
}

namespace document_processor {

struct TesseractLibrary;

// Why scanned pages cannot be read.
enum class OcrProblem { none, no_library, no_italian, no_english, no_orientation };

// The reason in Italian, for the message below; empty for OcrProblem::none.
std::string_view ocr_problem_reason(OcrProblem problem);

// One text recogniser for Italian and English, with the orientation finder that turns a page the
// right way up before it is read. Not to be shared between threads: each worker makes its own,
// once, and reuses it for every page it reads.
class OcrEngine {
public:
    // With no library, or without the data of a language or of the orientations, nothing is read
    // and problem() says why.
    explicit OcrEngine(const TesseractLibrary* library);
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    OcrProblem problem() const { return problem_; }

    // The text read on the image, column by column and block by block, its tables one row a line,
    // empty lines left out; empty when nothing could be read, when problem() is set, or when
    // `stop` is set meanwhile.
    page_layout::PageText read(const GreyImage& image, const std::atomic<bool>& stop);

private:
    // The clockwise turn, in degrees, that sets the page upright; 0 when the finder is unsure.
    int upright_turn(const GreyImage& image);

    const TesseractLibrary* library_;
    tesseract::TessBaseAPI* api_ = nullptr;
    tesseract::TessBaseAPI* orientation_api_ = nullptr;
    OcrProblem problem_ = OcrProblem::none;
};

}  // namespace document_processor
