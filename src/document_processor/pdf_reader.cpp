#include "document_processor/pdf_reader.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "common/utf8.h"
#include "document_processor/read_error.h"

namespace document_processor {

namespace {

// The PDF library reports why a file fails only through one process-wide callback, which runs on
// the thread doing the work; each thread keeps its own messages so parallel extractions do not mix
// them, and nothing reaches the terminal.
thread_local std::string library_messages;

constexpr std::size_t max_kept_messages = 4096;

// An A2 page at 300 dpi; a page box claimed larger is drawn at a lower resolution instead of
// taking gigabytes, and below a resolution that still shows letters it is not drawn at all.
constexpr double max_render_pixels = 36e6;
constexpr double min_render_dpi = 72;

// Enough to tell a page with ink from a blank one at a small cost; the scale of a thumbnail.
constexpr int ink_check_dpi = 50;
constexpr double min_ink_check_dpi = 5;
// Darker than the paper of a scan and than the faintest antialiased edge of a thin line.
constexpr std::uint8_t ink_level = 192;
constexpr double word_margin = 2;

void keep_library_message(const std::string& message, void*)
{
    if (library_messages.size() < max_kept_messages) {
        library_messages += message;
        library_messages += '\n';
    }
}

// A small whole PDF: a catalogue, a page tree of one blank page and its cross-reference table.
std::string blank_pdf()
{
    const std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>",
                                           "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >>"};
    std::string file = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t number = 0; number < objects.size(); ++number) {
        offsets.push_back(file.size());
        file += std::to_string(number + 1) + " 0 obj\n" + objects[number] + "\nendobj\n";
    }
    const std::size_t table = file.size();
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        file += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
            + std::to_string(table) + "\n%%EOF\n";
    return file;
}

void capture_library_messages()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        poppler::set_debug_error_function(keep_library_message, nullptr);
        // The library makes its process-wide settings when the first document opens and drops them
        // when the last one closes, while other threads may be opening or reading theirs: a document
        // held open for the whole process keeps them made once (several sets read at once crashed
        // with a double free, rarely, without it). Never destroyed, like the process's other tables.
        static const std::string bytes = blank_pdf();
        static std::vector<char> data(bytes.begin(), bytes.end());
        [[maybe_unused]] static poppler::document* const held = poppler::document::load_from_raw_data(
            data.data(), static_cast<int>(data.size()));
    });
    library_messages.clear();
}

// The library's last error line, which names the failure that stopped the work.
std::string last_library_message()
{
    std::string_view messages = library_messages;
    while (messages.ends_with('\n')) {
        messages.remove_suffix(1);
    }
    const auto line_start = messages.rfind('\n');
    return std::string(line_start == std::string_view::npos ? messages : messages.substr(line_start + 1));
}

std::string with_reason(const std::string& message)
{
    const std::string reason = last_library_message();
    return message + (reason.empty() ? std::string() : " (" + reason + ")");
}

// Converted here rather than by the library, which opens a character-set converter for every
// call; the bytes are the same.
std::string to_string(const poppler::ustring& text)
{
    static_assert(std::is_same_v<poppler::ustring::value_type, std::uint16_t>);
    return utf8::from_utf16(text.data(), text.size());
}

// The page in grey at `dpi`, or lower down to `min_dpi` when the image would be too large.
GreyImage render_page_grey(const poppler::page& page, int dpi, double min_dpi)
{
    GreyImage grey;
    const poppler::rectf box = page.page_rect(poppler::media_box);
    const double width_in = box.width() / 72.0;
    const double height_in = box.height() / 72.0;
    if (!(width_in > 0 && height_in > 0 && std::isfinite(width_in * height_in))) {
        return grey;
    }
    double resolution = dpi;
    const double pixels = width_in * height_in * resolution * resolution;
    if (pixels > max_render_pixels) {
        resolution *= std::sqrt(max_render_pixels / pixels);
    }
    if (resolution < min_dpi) {
        return grey;
    }
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    const poppler::image image = renderer.render_page(&page, resolution, resolution);
    if (!image.is_valid() || image.format() != poppler::image::format_gray8) {
        return grey;
    }
    grey.width = image.width();
    grey.height = image.height();
    grey.bytes_per_line = image.bytes_per_row();
    grey.dpi = static_cast<int>(std::lround(resolution));
    const char* data = image.const_data();
    grey.pixels.assign(data,
                       data + static_cast<std::size_t>(grey.bytes_per_line) * static_cast<std::size_t>(grey.height));
    return grey;
}

}  // namespace

PdfReader::PdfReader(const std::string& path) : path_(path)
{
    capture_library_messages();
    document_.reset(poppler::document::load_from_file(path));
    if (!document_) {
        throw ReadError(with_reason("il file non è un PDF leggibile o è danneggiato"));
    }
    if (document_->is_locked()) {
        throw ReadError("il documento è protetto da password");
    }
}

PdfReader::~PdfReader() = default;

// A page tree the library could not count gives no pages; a document that truly has none says
// nothing about it.
int PdfReader::page_count() const
{
    const int count = document_->pages();
    if (count <= 0 && !library_messages.empty()) {
        throw ReadError(with_reason("l'albero delle pagine è danneggiato"));
    }
    return std::max(count, 0);
}

page_layout::Page PdfReader::page_words(int index) const
{
    // The words are taken from the library's own text device: its C++ interface converts each
    // word's text through a character-set converter opened for the word, which costs more than
    // the reading and is opened under a lock of the whole process, so that pages read on several
    // cores would wait for each other.
    if (!words_document_) {
        words_document_ = std::make_unique<PDFDoc>(std::make_unique<GooString>(path_));
    }
    if (!words_document_->isOk() || index < 0 || index >= words_document_->getNumPages()
        || !words_document_->getPage(index + 1)) {
        // An empty text here would pass an unreadable page off as a blank one.
        throw ReadError(with_reason("la pagina " + std::to_string(index + 1) + " non è leggibile"));
    }
    TextOutputDev device(nullptr, false, 0, false, false);
    words_document_->displayPage(&device, index + 1, 72, 72, 0, false, false, false);
    const std::unique_ptr<TextWordList> list = device.makeWordList();
    page_layout::Page page;
    // The words' boxes are given on the page as shown, turned by its own rotation.
    const bool turned = words_document_->getPageRotate(index + 1) % 180 != 0;
    const double width = words_document_->getPageCropWidth(index + 1);
    const double height = words_document_->getPageCropHeight(index + 1);
    page.width = turned ? height : width;
    page.height = turned ? width : height;
    const int count = list ? list->getLength() : 0;
    page.words.reserve(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at) {
        const TextWord* word = list->get(at);
        page_layout::Word laid;
        // Encoded here: the library's own encoding of a word looks its encoder up under a lock of
        // the whole process.
        for (int index_in_word = 0; index_in_word < word->getLength(); ++index_in_word) {
            const Unicode code = *word->getChar(index_in_word);
            utf8::append(laid.text, code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? char32_t{code} : U'\uFFFD');
        }
        word->getBBox(&laid.box.left, &laid.box.top, &laid.box.right, &laid.box.bottom);
        laid.font_size = word->getFontSize();
        laid.space_after = word->hasSpaceAfter();
        laid.upright = word->getRotation() == 0;
        page.words.push_back(std::move(laid));
    }
    return page;
}

page_layout::PageText PdfReader::page_text(int index) const { return page_layout::lay_out(page_words(index)); }

GreyImage PdfReader::render_grey(int index, int dpi) const
{
    const std::unique_ptr<poppler::page> page(document_->create_page(index));
    return page ? render_page_grey(*page, dpi, min_render_dpi) : GreyImage();
}

double PdfReader::ink_outside_words(int index) const
{
    const std::unique_ptr<poppler::page> page(document_->create_page(index));
    if (!page) {
        return 0;
    }
    GreyImage image = render_page_grey(*page, ink_check_dpi, min_ink_check_dpi);
    if (image.pixels.empty()) {
        return 0;
    }
    // Word boxes are in points from the top left corner of the page as drawn; a margin covers the
    // parts of letters that reach past them.
    const double scale = image.dpi / 72.0;
    for (const poppler::text_box& word : page->text_list()) {
        const poppler::rectf box = word.bbox();
        // A box the file claims far off the page, or not a number at all, is held to the page.
        const auto pixel = [&](double points, int limit) {
            const double at = std::floor(points * scale);
            return at >= 0 ? static_cast<int>(std::min(at, static_cast<double>(limit))) : 0;
        };
        const int left = pixel(box.left() - word_margin, image.width);
        const int right = pixel(box.right() + word_margin + 1, image.width);
        const int top = pixel(box.top() - word_margin, image.height);
        const int bottom = pixel(box.bottom() + word_margin + 1, image.height);
        for (int y = top; y < bottom; ++y) {
            std::fill_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line + left,
                        std::max(0, right - left), std::uint8_t{255});
        }
    }
    std::size_t inked = 0;
    for (int y = 0; y < image.height; ++y) {
        const auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
        inked += static_cast<std::size_t>(
            std::count_if(row, row + image.width, [](std::uint8_t value) { return value < ink_level; }));
    }
    return static_cast<double>(inked) / (static_cast<double>(image.width) * static_cast<double>(image.height));
}

PdfInfo PdfReader::info() const
{
    PdfInfo info;
    const std::vector<std::string> keys = document_->info_keys();
    const auto entry = [&](const std::string& key) -> std::optional<std::string> {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return std::nullopt;
        }
        return to_string(document_->info_key(key));
    };
    info.mod_date = entry("ModDate");
    info.creation_date = entry("CreationDate");
    return info;
}

}  // namespace document_processor
