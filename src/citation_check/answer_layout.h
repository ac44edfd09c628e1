#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <QString>
#include <QStringView>

#include "citation_check/citations.h"

// The lines, paragraphs, list items and sentences of an answer and where its citations lie, read
// once, so that each citation finds the extent of its claim without reading the answer again: an
// answer of many citations, or of many citations in one sentence, costs time in proportion to its
// length.
namespace citations {

class AnswerLayout {
public:
    using Extent = std::pair<qsizetype, qsizetype>;

    // `citations` in text order, as Sources::find gives them; both must outlive the layout.
    AnswerLayout(QStringView text, const std::vector<Citation>& citations);

    // The line that holds a position, without its line break.
    Extent line(qsizetype at) const;
    // The paragraph or list item that holds a position: lines up to a blank line, a new item or a
    // table row.
    Extent block(qsizetype at) const;
    // The sentence of a block that holds a position: a full stop, question or exclamation mark
    // followed by a blank ends one, except inside a citation ("Pag. 3").
    Extent sentence(Extent block, qsizetype at) const;
    // Where the list that ends with the item holding a position starts: at its first item after
    // the last one with a citation of its own, or at the line that opens it ("Le dosi sono:"); for
    // a position outside a list item, its block's start. A citation after a list's last item
    // stands for every item it has not a citation of its own.
    qsizetype list_start(qsizetype at) const;
    // Whether [begin, end) holds a letter or digit outside the citations.
    bool has_words(qsizetype begin, qsizetype end) const;
    // The text of [begin, end) with its citations blanked, so that positions stay those of the
    // answer less `begin`.
    QString without_citations(qsizetype begin, qsizetype end) const;

private:
    std::size_t line_of(qsizetype at) const;
    qsizetype line_stop(std::size_t line) const;

    QStringView text_;
    const std::vector<Citation>& citations_;
    std::vector<qsizetype> line_starts_;
    std::vector<bool> blank_;  // of each line
    std::vector<bool> item_;
    std::vector<std::size_t> block_first_;  // of each line, the first line of its block
    std::vector<std::size_t> block_last_;
    std::vector<qsizetype> sentence_ends_;  // positions just after each sentence's final mark
    std::vector<qsizetype> words_before_;   // letters and digits outside citations before each position
};

}  // namespace citations
