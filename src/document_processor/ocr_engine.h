#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace document_processor {

struct TesseractLibrary;

// A page drawn in shades of grey, one byte a pixel.
struct GreyImage {
    int width = 0;
    int height = 0;
    int bytes_per_line = 0;
    int dpi = 0;
    std::vector<std::uint8_t> pixels;
};

// One text recogniser for Italian and English. Not to be shared between threads: each worker
// makes its own, once, and reuses it for every page it reads.
class OcrEngine {
public:
    // With no library, nothing is read.
    explicit OcrEngine(const TesseractLibrary* library);
    ~OcrEngine();
    OcrEngine(const OcrEngine&) = delete;
    OcrEngine& operator=(const OcrEngine&) = delete;

    // The text read on the image, each line trimmed, empty lines left out; empty when nothing
    // could be read, when the language data is missing, or when `stop` is set meanwhile.
    std::string read(const GreyImage& image, const std::atomic<bool>& stop);

private:
    const TesseractLibrary* library_;
    tesseract::TessBaseAPI* api_ = nullptr;
    bool ready_ = false;
};

}  // namespace document_processor
