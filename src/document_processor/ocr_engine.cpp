#include "document_processor/ocr_engine.h"

#include <memory>
#include <string_view>

#include "common/utf8.h"
#include "document_processor/tesseract_library.h"

namespace document_processor {

namespace {

constexpr const char* languages = "ita+eng";

// The recogniser runs parts of each page on OpenMP threads of its own, on cores that the
// extraction's workers already keep busy. Its runtime reads OMP_THREAD_LIMIT once, when it is
// loaded, and the environment cannot be changed safely while other workers run; so the same limit
// is set through the runtime: with no active parallel level allowed, every region runs on the
// thread that reaches it. The setting belongs to the calling thread, so each worker makes it
// before it reads a page.
void keep_recogniser_on_its_thread(const TesseractLibrary& library)
{
    if (library.set_max_active_levels) {
        library.set_max_active_levels(0);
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

OcrEngine::OcrEngine(const TesseractLibrary* library) : library_(library)
{
    if (!library_) {
        return;
    }
    keep_recogniser_on_its_thread(*library_);
    api_ = library_->create();
    ready_ = api_ && library_->init(api_, nullptr, languages) == 0;
    if (ready_) {
        // Its notes on each page would go to the terminal.
        library_->set_variable(api_, "debug_file", "/dev/null");
    }
}

OcrEngine::~OcrEngine()
{
    if (api_) {
        library_->end(api_);
        library_->destroy(api_);
    }
}

std::string OcrEngine::read(const GreyImage& image, const std::atomic<bool>& stop)
{
    if (!ready_ || image.width <= 0 || image.height <= 0) {
        return {};
    }
    keep_recogniser_on_its_thread(*library_);
    library_->set_image(api_, image.pixels.data(), image.width, image.height, 1, image.bytes_per_line);
    library_->set_source_resolution(api_, image.dpi);
    const std::unique_ptr<ETEXT_DESC, decltype(library_->monitor_delete)> monitor(library_->monitor_create(),
                                                                                  library_->monitor_delete);
    library_->monitor_set_cancel(monitor.get(), stop_requested);
    library_->monitor_set_cancel_this(monitor.get(), const_cast<std::atomic<bool>*>(&stop));
    std::string text;
    if (library_->recognize(api_, monitor.get()) == 0 && !stop.load()) {
        const std::unique_ptr<char, decltype(library_->delete_text)> recognised(library_->utf8_text(api_),
                                                                                library_->delete_text);
        if (recognised) {
            text = tidy_lines(utf8::make_valid(recognised.get()));
        }
    }
    library_->clear(api_);
    return text;
}

}  // namespace document_processor
