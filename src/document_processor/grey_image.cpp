#include "document_processor/grey_image.h"

#include <cstddef>

namespace document_processor {

GreyImage turned_clockwise(const GreyImage& image, int degrees)
{
    const int quarter_turns = ((degrees / 90) % 4 + 4) % 4;
    if (quarter_turns == 0) {
        return image;
    }
    const bool sideways = quarter_turns % 2 == 1;
    GreyImage turned;
    turned.width = sideways ? image.height : image.width;
    turned.height = sideways ? image.width : image.height;
    turned.bytes_per_line = turned.width;
    turned.dpi = image.dpi;
    turned.pixels.resize(static_cast<std::size_t>(turned.width) * static_cast<std::size_t>(turned.height));
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.pixels.data() + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
        for (int x = 0; x < image.width; ++x) {
            int to_x = x;
            int to_y = y;
            if (quarter_turns == 1) {
                to_x = image.height - 1 - y;
                to_y = x;
            } else if (quarter_turns == 2) {
                to_x = image.width - 1 - x;
                to_y = image.height - 1 - y;
            } else {
                to_x = y;
                to_y = image.width - 1 - x;
            }
            turned.pixels[static_cast<std::size_t>(to_y) * static_cast<std::size_t>(turned.width)
                          + static_cast<std::size_t>(to_x)] = row[x];
        }
    }
    return turned;
}

}  // namespace document_processor
