#pragma once

#include <string_view>

#include "common/utf8.h"

namespace passages {

// The estimate the program uses until the service has counted: about four characters make a token in
// the languages of the documents.
inline long long estimated_tokens(std::string_view text)
{
    return static_cast<long long>((utf8::length(text) + 3) / 4);
}

}  // namespace passages
