#pragma once

#include <string_view>
#include <vector>

namespace passages {

// Most guidelines our users read are written in English, and they ask in Italian: the English stems of
// an Italian word of clinical practice ("gravidanza" gives "pregnan", "trombolisi" "thrombol"), so
// that a question also finds the pages that speak of it in English.
std::vector<std::string_view> english_stems(std::string_view italian_word);

}  // namespace passages
