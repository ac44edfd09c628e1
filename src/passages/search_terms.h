#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace passages {

// The words of a question worth searching for, each cut to a stem that the index matches as a
// prefix, so that one form finds the others in Italian and in English ("ipertensione" and
// "ipertensivi" share "ipertens", "diabete" and "diabetes" share "diabet"); an Italian word of clinical
// practice spelt otherwise in English brings the English stems after its own ("gravidanza": "gravidanz",
// "pregnan"). Function words of both languages and words shorter than three characters are left out;
// each stem comes once, in the order of the question.
std::vector<std::string> search_stems(std::string_view query);

// The full-text query that finds a page holding any of the stems, as a prefix.
std::string match_expression(const std::vector<std::string>& stems);

}  // namespace passages
