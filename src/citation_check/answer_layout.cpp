#include "citation_check/answer_layout.h"

#include <algorithm>

#include <QRegularExpression>

namespace citations {

namespace {

bool ends_a_line(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xFDD0)
           || c == QChar(0xFDD1) || c == QChar::ObjectReplacementCharacter;
}

bool starts_an_item(QStringView line)
{
    // Never destroyed: a check still running on a worker while the process ends may read it.
    static const QRegularExpression& item = *new QRegularExpression(
        QStringLiteral(R"(^\s*(?:[-*+•]|\d{1,3}[.)]|#{1,6})\s)"));
    return item.match(line).hasMatch();
}

// Whether the full stop at `at` ends an abbreviation rather than a sentence: "i.v.", "e.g.", "b.i.d."
// before a word in lower case ("0,5 mg i.v. in bolo" goes on).
bool abbreviation_dot(QStringView text, qsizetype at)
{
    qsizetype next = at + 1;
    while (next < text.size() && text[next].isSpace() && !ends_a_line(text[next])) {
        ++next;
    }
    return next < text.size() && text[next].isLower();
}

}  // namespace

AnswerLayout::AnswerLayout(QStringView text, const std::vector<Citation>& citations)
    : text_(text),
      citations_(citations)
{
    line_starts_.push_back(0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (ends_a_line(text[i])) {
            line_starts_.push_back(i + 1);
        }
    }
    const std::size_t lines = line_starts_.size();
    std::vector<bool>& blank = blank_;
    std::vector<bool>& item = item_;
    blank.resize(lines);
    item.resize(lines);
    std::vector<bool> row(lines);
    for (std::size_t l = 0; l < lines; ++l) {
        const QStringView line = text.mid(line_starts_[l], line_stop(l) - line_starts_[l]).trimmed();
        blank[l] = line.isEmpty();
        item[l] = starts_an_item(text.mid(line_starts_[l], line_stop(l) - line_starts_[l]));
        row[l] = line.startsWith(u'|');
    }
    block_first_.resize(lines);
    for (std::size_t l = 0; l < lines; ++l) {
        const bool starts = l == 0 || item[l] || blank[l - 1] || row[l - 1];
        block_first_[l] = starts ? l : block_first_[l - 1];
    }
    block_last_.resize(lines);
    for (std::size_t l = lines; l-- > 0;) {
        const bool ends = l + 1 == lines || blank[l + 1] || item[l + 1] || row[l + 1];
        block_last_[l] = ends ? l : block_last_[l + 1];
    }

    words_before_.resize(static_cast<std::size_t>(text.size()) + 1);
    std::size_t next = 0;  // the first citation that does not end before i
    for (qsizetype i = 0; i < text.size(); ++i) {
        while (next < citations.size() && citations[next].end <= i) {
            ++next;
        }
        const bool cited = next < citations.size() && citations[next].begin <= i;
        words_before_[static_cast<std::size_t>(i) + 1] = words_before_[static_cast<std::size_t>(i)]
                                                         + (!cited && text[i].isLetterOrNumber() ? 1 : 0);
        if (!cited && (text[i] == u'.' || text[i] == u'?' || text[i] == u'!') && i + 1 < text.size()
            && text[i + 1].isSpace() && !(text[i] == u'.' && abbreviation_dot(text, i))) {
            sentence_ends_.push_back(i + 1);
        }
    }
}

std::size_t AnswerLayout::line_of(qsizetype at) const
{
    return static_cast<std::size_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), at)
                                    - line_starts_.begin())
           - 1;
}

qsizetype AnswerLayout::line_stop(std::size_t line) const
{
    return line + 1 < line_starts_.size() ? line_starts_[line + 1] - 1 : text_.size();
}

AnswerLayout::Extent AnswerLayout::line(qsizetype at) const
{
    const std::size_t l = line_of(at);
    return {line_starts_[l], line_stop(l)};
}

AnswerLayout::Extent AnswerLayout::block(qsizetype at) const
{
    const std::size_t l = line_of(at);
    return {line_starts_[block_first_[l]], line_stop(block_last_[l])};
}

AnswerLayout::Extent AnswerLayout::sentence(Extent block, qsizetype at) const
{
    Extent found = block;
    auto after = std::upper_bound(sentence_ends_.begin(), sentence_ends_.end(), at);
    if (after != sentence_ends_.begin() && *std::prev(after) >= block.first) {
        found.first = *std::prev(after);
    }
    if (after != sentence_ends_.end() && *after <= block.second) {
        found.second = *after;
    }
    return found;
}

bool AnswerLayout::has_words(qsizetype begin, qsizetype end) const
{
    begin = std::clamp<qsizetype>(begin, 0, text_.size());
    end = std::clamp<qsizetype>(end, begin, text_.size());
    return words_before_[static_cast<std::size_t>(end)] > words_before_[static_cast<std::size_t>(begin)];
}

qsizetype AnswerLayout::list_start(qsizetype at) const
{
    const std::size_t own = line_of(at);
    if (!item_[own]) {
        return line_starts_[block_first_[own]];
    }
    const auto cites = [&](std::size_t line) {
        const auto citation = std::upper_bound(citations_.begin(), citations_.end(), line_starts_[line],
                                               [](qsizetype position, const Citation& c) { return position < c.end; });
        return citation != citations_.end() && citation->begin < line_stop(line);
    };
    std::size_t first = own;
    while (first > 0 && item_[first - 1] && !blank_[first - 1] && !cites(first - 1)) {
        --first;
    }
    // The line that opens the list ("Le dosi sono:") is part of what it states.
    if (first < own && first > 0 && !blank_[first - 1] && !item_[first - 1] && !cites(first - 1)
        && text_.mid(line_starts_[first - 1], line_stop(first - 1) - line_starts_[first - 1])
               .trimmed()
               .endsWith(u':')) {
        --first;
    }
    return line_starts_[first];
}

QString AnswerLayout::without_citations(qsizetype begin, qsizetype end) const
{
    QString kept = text_.mid(begin, end - begin).toString();
    auto citation = std::upper_bound(citations_.begin(), citations_.end(), begin,
                                     [](qsizetype at, const Citation& c) { return at < c.end; });
    for (; citation != citations_.end() && citation->begin < end; ++citation) {
        for (qsizetype i = std::max(begin, citation->begin); i < std::min(end, citation->end); ++i) {
            kept[i - begin] = u' ';
        }
    }
    return kept;
}

}  // namespace citations
