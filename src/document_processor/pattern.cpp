#define PCRE2_CODE_UNIT_WIDTH 8
#include "document_processor/pattern.h"

#include <pcre2.h>

#include <memory>
#include <utility>
#include <stdexcept>
#include <string>

namespace document_processor {

// Wraps the PCRE2 handle so that the header need not include pcre2.h.
struct Pattern::Compiled {
    pcre2_code* code;
};

// Defined here because Compiled is a complete type only in this file. The PCRE2 code is freed
// before the wrapper that holds its pointer.
void Pattern::CompiledDeleter::operator()(Compiled* compiled) const
{
    pcre2_code_free(compiled->code);
    delete compiled;
}

namespace {

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

}  // namespace

Pattern::Pattern(std::string_view pattern, Case letter_case)
{
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (letter_case == Case::ignored) {
        options |= PCRE2_CASELESS;
    }
    int error = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error,
                                         &error_offset, nullptr);
    if (compiled == nullptr) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::logic_error("invalid pattern at " + std::to_string(error_offset) + ": "
                               + reinterpret_cast<const char*>(message));
    }
    std::uint32_t capture_count = 0;
    pcre2_pattern_info(compiled, PCRE2_INFO_CAPTURECOUNT, &capture_count);
    compiled_.reset(new Compiled{compiled});
    group_count_ = capture_count;
}

std::optional<Pattern::Groups> Pattern::search(std::string_view subject) const
{
    auto match = find(subject);
    if (!match) {
        return std::nullopt;
    }
    return std::move(match->groups);
}

std::optional<Pattern::Match> Pattern::find(std::string_view subject, std::size_t from) const
{
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> match_data(
        pcre2_match_data_create_from_pattern(compiled_->code, nullptr));
    if (!match_data) {
        throw std::bad_alloc();
    }
    const int rc = pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), from, 0,
                               match_data.get(), nullptr);
    if (rc < 0) {
        return std::nullopt;
    }
    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(match_data.get());
    Match match{subject.substr(offsets[0], offsets[1] - offsets[0]), {}};
    Groups& groups = match.groups;
    groups.reserve(group_count_);
    for (std::size_t group = 1; group <= group_count_; ++group) {
        const PCRE2_SIZE start = offsets[2 * group];
        if (group >= static_cast<std::size_t>(rc) || start == PCRE2_UNSET) {
            groups.emplace_back(std::nullopt);
        } else {
            groups.emplace_back(subject.substr(start, offsets[2 * group + 1] - start));
        }
    }
    return match;
}

}  // namespace document_processor
