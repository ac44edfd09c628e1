#include "document_processor/ocr_engine.h"

#include <dlfcn.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <string_view>

#include "common/utf8.h"

namespace document_processor {

namespace {

constexpr const char* languages = "ita+eng";

// The recogniser runs parts of each page on OpenMP threads of its own, on cores that the
// extraction's workers already keep busy. Its runtime reads OMP_THREAD_LIMIT once, when the
// library is loaded, before any code of ours runs; so the same limit is set through the runtime:
// with no active parallel level allowed, every region runs on the thread that reaches it. The
// setting belongs to the calling thread, so each worker makes it before it reads a page.
void keep_recogniser_on_its_thread()
{
    using SetLevels = void (*)(int);
    static const auto set_levels = reinterpret_cast<SetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (set_levels) {
        set_levels(0);
    }
}

bool stop_requested(void* stop, int)
{
    return static_cast<const std::atomic<bool>*>(stop)->load(std::memory_order_relaxed);
}

std::string tidy_lines(std::string_view text)
{
    std::string tidy;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = utf8::trim(text.substr(0, end));
        if (!line.empty()) {
            if (!tidy.empty()) {
                tidy += '\n';
            }
            tidy += line;
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return tidy;
}

}  // namespace

OcrEngine::OcrEngine() : api_(std::make_unique<tesseract::TessBaseAPI>())
{
    keep_recogniser_on_its_thread();
    ready_ = api_->Init(nullptr, languages) == 0;
    if (ready_) {
        // Its notes on each page would go to the terminal.
        api_->SetVariable("debug_file", "/dev/null");
    }
}

OcrEngine::~OcrEngine()
{
    api_->End();
}

std::string OcrEngine::read(const GreyImage& image, const std::atomic<bool>& stop)
{
    if (!ready_ || image.width <= 0 || image.height <= 0) {
        return {};
    }
    keep_recogniser_on_its_thread();
    api_->SetImage(image.pixels.data(), image.width, image.height, 1, image.bytes_per_line);
    api_->SetSourceResolution(image.dpi);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel = stop_requested;
    monitor.cancel_this = const_cast<std::atomic<bool>*>(&stop);
    std::string text;
    if (api_->Recognize(&monitor) == 0 && !stop.load()) {
        const std::unique_ptr<char[]> recognised(api_->GetUTF8Text());
        if (recognised) {
            text = tidy_lines(utf8::make_valid(recognised.get()));
        }
    }
    api_->Clear();
    return text;
}

}  // namespace document_processor
