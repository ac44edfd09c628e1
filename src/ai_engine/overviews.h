#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "document_processor/document_stats.h"

namespace ai_engine {

// The overviews of the loaded sets, as the JSON object the model was asked for. Nothing when the
// service gave no usable answer.
std::optional<nlohmann::ordered_json> generate_guidelines_summary_and_title(
    const std::string& api_key, const std::string& model_name,
    const std::vector<document_processor::DocumentStats>& lg_stats);
std::optional<nlohmann::ordered_json> generate_other_docs_summary(
    const std::string& api_key, const std::string& model_name,
    const std::vector<document_processor::DocumentStats>& other_stats);

}  // namespace ai_engine
