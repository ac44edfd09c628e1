#include "scanned_documents.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "fixtures.h"

namespace fixtures {

namespace {

constexpr int scan_dpi = 200;
constexpr const char* scan_stamp = "Copia scansionata il 12/03/2024";

// UTF-8 to the single bytes of the PDF's WinAnsi encoding, which holds every letter used here.
std::string win_ansi(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0xC3 && i + 1 < text.size()) {
            out += static_cast<char>(static_cast<unsigned char>(text[++i]) + 0x40);
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string text_content(const std::vector<std::string>& lines)
{
    std::string content = "BT /F1 12 Tf 16 TL 60 780 Td";
    for (const auto& line : lines) {
        content += " (" + win_ansi(line) + ") Tj T*";
    }
    return content + " ET";
}

struct Scan {
    int width = 0;
    int height = 0;
    std::string pixels;  // one byte a pixel, rows without padding
};

Scan scan_of(const std::string& pdf_bytes)
{
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf_bytes.data(), static_cast<int>(pdf_bytes.size())));
    const std::unique_ptr<poppler::page> page(document ? document->create_page(0) : nullptr);
    if (!page) {
        throw std::runtime_error("the guideline page cannot be loaded");
    }
    poppler::page_renderer renderer;
    renderer.set_image_format(poppler::image::format_gray8);
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    const poppler::image image = renderer.render_page(page.get(), scan_dpi, scan_dpi);
    Scan scan;
    scan.width = image.width();
    scan.height = image.height();
    for (int row = 0; row < scan.height; ++row) {
        scan.pixels.append(image.const_data() + static_cast<std::ptrdiff_t>(row) * image.bytes_per_row(),
                           static_cast<std::size_t>(scan.width));
    }
    return scan;
}

const Scan& guideline_scan()
{
    static const Scan scan = scan_of(guideline_text_pdf());
    return scan;
}

std::string stream(const std::string& dictionary, const std::string& data)
{
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string image_object(const Scan& scan)
{
    return stream("/Type /XObject /Subtype /Image /Width " + std::to_string(scan.width) + " /Height "
                      + std::to_string(scan.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                  scan.pixels);
}

std::string two_column_content()
{
    std::string content = "BT /F1 10 Tf 13 TL 50 780 Td";
    for (const auto& line : left_column_lines()) {
        content += " (" + win_ansi(line) + ") Tj T*";
    }
    content += " ET BT /F1 10 Tf 13 TL 310 780 Td";
    for (const auto& line : right_column_lines()) {
        content += " (" + win_ansi(line) + ") Tj T*";
    }
    return content + " ET";
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

constexpr double a4_width = 595;
constexpr double a4_height = 842;

}  // namespace

const std::vector<std::string>& left_column_lines()
{
    static const std::vector<std::string> lines{
        "La terapia anticoagulante orale è indicata",   "nei pazienti con fibrillazione atriale e un",
        "rischio tromboembolico elevato, valutato con", "il punteggio clinico prima della dimissione.",
        "Gli anticoagulanti diretti sono preferiti",    "al warfarin, tranne che nei portatori di",
        "protesi valvolari meccaniche o di stenosi",    "mitralica moderata o grave (classe I).",
    };
    return lines;
}

const std::vector<std::string>& right_column_lines()
{
    static const std::vector<std::string> lines{
        "La funzione renale va controllata almeno",    "una volta all'anno, e più spesso nei pazienti",
        "anziani o fragili; la dose va adattata alla", "clearance della creatinina calcolata.",
        "Non è raccomandata l'aspirina da sola per",   "la prevenzione dell'ictus, né l'associazione",
        "con un anticoagulante senza una precisa",     "indicazione coronarica (classe III).",
    };
    return lines;
}

std::string turned_two_column_pdf(const std::vector<double>& angles)
{
    static const Scan scan = scan_of(pdf({two_column_content()}));
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "", image_object(scan)};
    std::string kids;
    for (const double angle : angles) {
        const bool landscape = std::abs(std::remainder(angle, 180)) > 45;
        const double width = landscape ? a4_height : a4_width;
        const double height = landscape ? a4_width : a4_height;
        // The image's unit square scaled to the A4 sheet, turned clockwise about its centre and
        // centred on the page.
        const double turn = -angle * std::numbers::pi / 180;
        const double cos = std::cos(turn);
        const double sin = std::sin(turn);
        const std::string matrix = number(cos * a4_width) + " " + number(sin * a4_width) + " "
                                   + number(-sin * a4_height) + " " + number(cos * a4_height) + " "
                                   + number(width / 2 - cos * a4_width / 2 + sin * a4_height / 2) + " "
                                   + number(height / 2 - sin * a4_width / 2 - cos * a4_height / 2);
        objects.push_back(stream("", "q " + matrix + " cm /Im1 Do Q"));
        const std::string content_id = std::to_string(objects.size());
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(width) + " " + number(height)
                          + "] /Resources << /XObject << /Im1 3 0 R >> >> /Contents " + content_id + " 0 R >>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(angles.size()) + " >>";
    return pdf_file(objects);
}

const std::vector<std::string>& guideline_lines()
{
    static const std::vector<std::string> lines{
        "Raccomandazioni per la gestione della fibrillazione atriale",
        "Nei pazienti con fibrillazione atriale non valvolare e un punteggio",
        "CHA2DS2-VASc pari o superiore a due negli uomini, o a tre nelle donne,",
        "è raccomandata la terapia anticoagulante orale per prevenire l'ictus.",
        "Gli anticoagulanti orali diretti sono preferiti agli antagonisti della",
        "vitamina K, tranne che nei portatori di protesi valvolari meccaniche",
        "o con stenosi mitralica moderata o grave (classe I, livello A).",
        "La funzione renale va controllata almeno una volta all'anno; più",
        "spesso nei pazienti anziani o fragili, e la dose va adattata.",
        "Non è raccomandata l'aspirina da sola per la prevenzione dell'ictus.",
    };
    return lines;
}

std::string guideline_text_pdf() { return pdf({text_content(guideline_lines())}); }

std::string mixed_pdf(const std::string& layout)
{
    const Scan& scan = guideline_scan();
    std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        image_object(scan),
    };
    std::string kids;
    for (std::size_t index = 0; index < layout.size(); ++index) {
        std::string content;
        if (layout[index] == 'T') {
            content = "BT /F1 12 Tf 72 720 Td (Pagina " + std::to_string(index + 1) + " con testo) Tj ET";
        } else if (layout[index] == 'S' || layout[index] == 'M') {
            content = "q 595 0 0 842 0 0 cm /Im1 Do Q";
        }
        if (layout[index] == 'M') {
            content += " BT /F1 8 Tf 40 24 Td (" + std::string(scan_stamp) + ") Tj ET";
        }
        objects.push_back(stream("", content));
        const std::string content_id = std::to_string(objects.size());
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> "
                          "/XObject << /Im1 4 0 R >> >> /Contents "
                          + content_id + " 0 R >>");
        kids += std::to_string(objects.size()) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(layout.size()) + " >>";
    return pdf_file(objects);
}

std::string scanned_pdf_of(const std::string& text_pdf)
{
    const Scan scan = scan_of(text_pdf);
    return pdf_file({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [5 0 R] /Count 1 >>",
                     image_object(scan), stream("", "q 595 0 0 842 0 0 cm /Im1 Do Q"),
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /Im1 3 0 R >> >> "
                     "/Contents 4 0 R >>"});
}

std::string scanned_guideline_pdf(int pages) { return mixed_pdf(std::string(static_cast<std::size_t>(pages), 'S')); }

}  // namespace fixtures
