#pragma once

#include <stdexcept>

namespace document_processor {

// A reader's failure. Its message says why, without the file name, which the extractor adds.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace document_processor
