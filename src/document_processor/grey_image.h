#pragma once

#include <cstdint>
#include <vector>

namespace document_processor {

// A page drawn in shades of grey, one byte a pixel.
struct GreyImage {
    int width = 0;
    int height = 0;
    int bytes_per_line = 0;
    int dpi = 0;
    std::vector<std::uint8_t> pixels;
};

// The image turned clockwise by `degrees`, a multiple of 90 (negative turns counter-clockwise);
// its rows are left without padding.
GreyImage turned_clockwise(const GreyImage& image, int degrees);

}  // namespace document_processor
