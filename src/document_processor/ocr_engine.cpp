#include "document_processor/ocr_engine.h"

#include <memory>
#include <string_view>

#include "common/utf8.h"
#include "document_processor/document_processor.h"
#include "document_processor/tesseract_library.h"

namespace document_processor {

namespace {

constexpr const char* languages = "ita+eng";
constexpr const char* orientation_data = "osd";
// Below this the finder's choice between the four turns is a guess, and an upright page with
// little text would be turned for nothing.
constexpr float min_orientation_confidence = 1.5F;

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

// The page's text without its empty lines, as the recogniser's own text has none.
std::string without_empty_lines(std::string_view text)
{
    std::string kept;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!utf8::trim(line).empty()) {
            if (!kept.empty()) {
                kept += '\n';
            }
            kept += line;
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return kept;
}

// The recognised words with their boxes in pixels, in the recogniser's order of blocks, lines and
// words.
page_layout::Page recognised_words(const TesseractLibrary& library, TessBaseAPI* api, const GreyImage& image)
{
    page_layout::Page page;
    page.width = image.width;
    page.height = image.height;
    const std::unique_ptr<TessResultIterator, decltype(library.delete_result_iterator)> words(
        library.result_iterator(api), library.delete_result_iterator);
    if (!words) {
        return page;
    }
    const TessPageIterator* position = library.page_iterator(words.get());
    do {
        const std::unique_ptr<char, decltype(library.delete_text)> text(
            library.iterator_text(words.get(), tesseract::RIL_WORD), library.delete_text);
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        if (!text || !library.bounding_box(position, tesseract::RIL_WORD, &left, &top, &right, &bottom)) {
            continue;
        }
        const std::string word(utf8::trim(utf8::make_valid(text.get())));
        if (!word.empty()) {
            page.words.push_back(page_layout::Word{
                word,
                {static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
                 static_cast<double>(bottom)},
                0,
                library.is_at_final_element(position, tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) == 0,
                true});
        }
    } while (library.next(words.get(), tesseract::RIL_WORD) != 0);
    return page;
}

// A recogniser loaded with `data`, or nullptr when the data is not installed.
TessBaseAPI* loaded(const TesseractLibrary& library, const char* data)
{
    TessBaseAPI* api = library.create();
    if (api && library.init(api, nullptr, data) != 0) {
        library.destroy(api);
        return nullptr;
    }
    return api;
}

void unload(const TesseractLibrary& library, TessBaseAPI* api)
{
    if (api) {
        library.end(api);
        library.destroy(api);
    }
}

// The recogniser goes on with the languages it finds, and fails only when it finds none.
OcrProblem missing_language(const TesseractLibrary& library, TessBaseAPI* api)
{
    bool italian = false;
    bool english = false;
    if (api) {
        const std::unique_ptr<char*, decltype(library.delete_text_array)> names(library.loaded_languages(api),
                                                                                library.delete_text_array);
        for (char** name = names.get(); name && *name; ++name) {
            italian = italian || std::string_view(*name) == "ita";
            english = english || std::string_view(*name) == "eng";
        }
    }
    return !italian ? OcrProblem::no_italian : !english ? OcrProblem::no_english : OcrProblem::none;
}

}  // namespace

std::string_view ocr_problem_reason(OcrProblem problem)
{
    switch (problem) {
    case OcrProblem::none:
        return {};
    case OcrProblem::no_library:
        return "libreria Tesseract non trovata";
    case OcrProblem::no_italian:
        return "dati della lingua italiana non installati";
    case OcrProblem::no_english:
        return "dati della lingua inglese non installati";
    case OcrProblem::no_orientation:
        return "dati per l'orientamento delle pagine non installati";
    }
    return {};
}

std::string ocr_unavailable_message(std::string_view reason)
{
    return "OCR non disponibile: " + std::string(reason) + ". Le pagine scansionate restano senza testo.";
}

OcrEngine::OcrEngine(const TesseractLibrary* library) : library_(library)
{
    if (!library_) {
        problem_ = OcrProblem::no_library;
        return;
    }
    keep_recogniser_on_its_thread(*library_);
    api_ = loaded(*library_, languages);
    problem_ = missing_language(*library_, api_);
    if (problem_ != OcrProblem::none) {
        return;
    }
    // Columns and blocks are found and each is read whole; the default reads straight across the
    // page, one column's line joined to the other's.
    library_->set_page_seg_mode(api_, tesseract::PSM_AUTO);
    orientation_api_ = loaded(*library_, orientation_data);
    if (!orientation_api_) {
        problem_ = OcrProblem::no_orientation;
    }
}

OcrEngine::~OcrEngine()
{
    if (library_) {
        unload(*library_, orientation_api_);
        unload(*library_, api_);
    }
}

int OcrEngine::upright_turn(const GreyImage& image)
{
    library_->set_image(orientation_api_, image.pixels.data(), image.width, image.height, 1, image.bytes_per_line);
    library_->set_source_resolution(orientation_api_, image.dpi);
    int degrees = 0;
    float confidence = 0;
    // The script is not asked for: the name given back belongs to the library in some versions
    // and is to be freed in others.
    const bool found = library_->detect_orientation(orientation_api_, &degrees, &confidence, nullptr, nullptr) != 0;
    library_->clear(orientation_api_);
    // The finder gives the page's turn counter-clockwise from upright, which a clockwise turn by the
    // rest of the circle undoes.
    return found && confidence >= min_orientation_confidence ? (360 - degrees) % 360 : 0;
}

page_layout::PageText OcrEngine::read(const GreyImage& image, const std::atomic<bool>& stop)
{
    if (problem_ != OcrProblem::none || image.width <= 0 || image.height <= 0) {
        return {};
    }
    keep_recogniser_on_its_thread(*library_);
    const int turn = upright_turn(image);
    if (stop.load()) {
        return {};
    }
    const GreyImage turned = turn == 0 ? GreyImage() : turned_clockwise(image, turn);
    const GreyImage& upright = turn == 0 ? image : turned;
    library_->set_image(api_, upright.pixels.data(), upright.width, upright.height, 1, upright.bytes_per_line);
    library_->set_source_resolution(api_, upright.dpi);
    const std::unique_ptr<ETEXT_DESC, decltype(library_->monitor_delete)> monitor(library_->monitor_create(),
                                                                                  library_->monitor_delete);
    library_->monitor_set_cancel(monitor.get(), stop_requested);
    library_->monitor_set_cancel_this(monitor.get(), const_cast<std::atomic<bool>*>(&stop));
    page_layout::PageText text;
    if (library_->recognize(api_, monitor.get()) == 0 && !stop.load()) {
        text = page_layout::lay_out(recognised_words(*library_, api_, upright));
        text.text = without_empty_lines(text.text);
    }
    library_->clear(api_);
    return text;
}

}  // namespace document_processor
