#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace document_processor {

// A compiled regular expression with Unicode \d, \s and \b. Compiled once and shared by every
// thread; each search brings its own match data.
class Pattern {
public:
    enum class Case { sensitive, ignored };

    // One entry per capture group; an unset group is nullopt.
    using Groups = std::vector<std::optional<std::string_view>>;

    // Throws std::logic_error when the pattern does not compile: the patterns are part of the program.
    Pattern(std::string_view pattern, Case letter_case);

    struct Match {
        std::string_view whole;
        Groups groups;
    };

    // The groups of the leftmost match in the subject, or nothing. Malformed UTF-8 in the subject
    // never matches but does not stop the search around it.
    std::optional<Groups> search(std::string_view subject) const;

    // The leftmost match that starts at or after byte `from` of the subject; the text before it
    // still counts for look-behinds and \b.
    std::optional<Match> find(std::string_view subject, std::size_t from = 0) const;

private:
    struct Compiled;
    struct CompiledDeleter {
        void operator()(Compiled* compiled) const;
    };
    std::unique_ptr<Compiled, CompiledDeleter> compiled_;
    std::size_t group_count_ = 0;
};

}  // namespace document_processor
