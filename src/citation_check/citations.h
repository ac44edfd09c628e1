#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringView>

#include "citation_check/text_index.h"

// The places an answer cites (a file with a page, pages, a section, a sheet row, a table row, a text
// box or a note) and whether each
// exists in the extracted text of the loaded documents. Positions are QString positions, so that
// they apply as they are to the text a view shows.
namespace citations {

// A loaded document as the model received it: its file name and its delimited text.
struct Document {
    QString filename;
    QString text;
};

// Where a cited place lies in its document's text.
struct Range {
    qsizetype begin = 0;
    qsizetype end = 0;
};

struct Citation {
    enum class Kind { pages, section, sheet, table_row, box, note };

    qsizetype begin = 0;  // the citation's extent in the searched text
    qsizetype end = 0;
    QString filename;  // as the loaded document spells it when verified, else as written
    Kind kind = Kind::pages;
    std::vector<std::pair<int, int>> pages;  // first and last page of each range, as cited
    QString section;  // heading, sheet name for a sheet, or for pages that no number reads, the pages as written
    int row = 0;      // 0 when a sheet or table citation names no row
    int table = 0;    // a table's number, a box's for a box
    QString note;     // a note's number as the document shows it
    bool end_note = false;

    bool verified = false;
    int document = -1;  // index in the sources' documents, when verified
    Range source;       // the cited place in that document's text, when verified

    // "Pag. 12", "Pagg. 3, 5-7", "Sezione: Dosaggio", "Foglio: Studi, Riga 7", "Tabella 2, Riga 3",
    // "Sezione: Dosaggio, Tabella 2, Riga 3", "Riquadro 1", "Nota 4", "Nota finale iv".
    QString place() const;
};

struct Counts {
    int verified = 0;
    int not_found = 0;
};

// The loaded documents with the places their texts hold, indexed once per change of the documents.
class Sources {
public:
    Sources() = default;
    explicit Sources(std::vector<Document> documents);

    const std::vector<Document>& documents() const { return documents_; }

    // Every citation in the text, in text order, each checked against the documents.
    std::vector<Citation> find(QStringView text) const;

    // The documents' words, read when the sources were made.
    const TextIndex& index() const { return *index_; }
    // The places beside a verified citation's: the pages just before and after it, the sections
    // or rows before and after.
    std::vector<Range> neighbours(const Citation& citation) const;
    // The place of a document that holds a position, as a citation names it: "Pag. 15".
    QString place_at(int document, qsizetype position) const;
    // The page, row, box line, note or section of a document that holds a position; the whole
    // text when none does.
    Range place_range(int document, qsizetype position) const;

private:
    struct Section {
        QString folded_name;
        QString name;
        Range range;
    };
    struct Places {
        std::map<int, Range> pages;
        std::vector<Section> sections;  // in text order
        struct Sheet {
            QString folded_name;
            QString name;
            Range range;
            std::map<int, Range> rows;
        };
        std::vector<Sheet> sheets;
        // A Word table's row, a text box's paragraph or a note: one line each.
        struct Line {
            Range range;
            Citation::Kind kind = Citation::Kind::table_row;
            int number = 0;  // of the table or box
            int row = 0;
            QString note;
            bool end_note = false;
            QString folded_section;  // of a row or box line
        };
        std::vector<Line> lines;                                // in text order
        std::map<std::pair<int, int>, std::size_t> table_rows;  // into lines
        std::map<int, std::vector<std::size_t>> tables;         // each table's rows, into lines
        std::map<int, std::vector<std::size_t>> boxes;          // each box's lines
        std::map<QString, std::size_t> notes;                   // by folded number
        std::map<QString, std::size_t> end_notes;
    };

    int document_named(const QString& folded_filename) const;
    void check(Citation& citation) const;
    void read_section(Citation& citation, QStringView text, qsizetype start, qsizetype end) const;
    std::optional<Range> find_line(const Places& places, const Citation& citation) const;

    std::vector<Document> documents_;
    std::vector<QString> folded_names_;
    std::vector<Places> places_;
    std::vector<std::vector<Range>> place_ranges_;  // of each document, in text order
    std::shared_ptr<const TextIndex> index_ = std::make_shared<const TextIndex>();
};

Counts count(const std::vector<Citation>& citations);

}  // namespace citations
