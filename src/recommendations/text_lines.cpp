#include "recommendations/text_lines.h"

#include <QRegularExpression>

namespace recommendations {

namespace {

bool is_blank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); }

QStringView trimmed(QStringView text, qsizetype& begin)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && is_blank(text[from])) {
        ++from;
    }
    while (to > from && (is_blank(text[to - 1]) || text[to - 1] == u'\r')) {
        --to;
    }
    begin += from;
    return text.mid(from, to - from);
}

}  // namespace

std::vector<TextLine> split_lines(const QString& text, const QString& filename)
{
    // Patterns made once per document: they name its file.
    const QString name = QRegularExpression::escape(filename);
    const QRegularExpression page_start(QStringLiteral("^--- INIZIO PAGINA (\\d+) DI %1 ---$").arg(name));
    const QRegularExpression page_end(QStringLiteral("^--- FINE PAGINA (\\d+) DI %1 ---$").arg(name));
    const QRegularExpression heading(QStringLiteral("^--- SEZIONE: '(.*)' IN %1 ---$").arg(name));
    const QRegularExpression word_place(
        QStringLiteral("^\\[%1 - (Sezione: '(.*)', (?:Paragrafo \\d+|Tabella (\\d+), Riga \\d+))\\]: ").arg(name));

    std::vector<TextLine> lines;
    int page = 0;
    QString section;
    const QStringView all(text);
    for (qsizetype at = 0; at < all.size();) {
        qsizetype end = all.indexOf(u'\n', at);
        if (end < 0) {
            end = all.size();
        }
        TextLine line;
        line.line_begin = at;
        line.line_end = end > at && all[end - 1] == u'\r' ? end - 1 : end;
        const QStringView raw = all.mid(at, line.line_end - at);
        line.begin = at;
        line.content = trimmed(raw, line.begin);
        at = end + 1;
        if (line.content.startsWith(u"--- ")) {
            if (const auto match = page_start.match(line.content); match.hasMatch()) {
                page = match.captured(1).toInt();
                line.kind = TextLine::Kind::page_start;
            } else if (page_end.match(line.content).hasMatch()) {
                line.kind = TextLine::Kind::page_end;
            } else if (const auto section_match = heading.match(line.content); section_match.hasMatch()) {
                section = section_match.captured(1);
                line.kind = TextLine::Kind::heading;
            }
        } else if (line.content.startsWith(u'[')) {
            if (const auto match = word_place.match(line.content); match.hasMatch()) {
                line.kind = match.capturedLength(3) > 0 ? TextLine::Kind::table_row : TextLine::Kind::paragraph;
                line.place = match.captured(1);
                line.word_table = match.captured(3).toInt();
                section = match.captured(2);
                line.begin += match.capturedLength(0);
                line.content = line.content.mid(match.capturedLength(0));
            }
        }
        line.page = page;
        line.heading = section;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<Cell> cells_of(const TextLine& line)
{
    std::vector<Cell> cells;
    if (line.kind != TextLine::Kind::text && line.kind != TextLine::Kind::table_row) {
        return cells;
    }
    const QStringView content = line.content;
    if (!content.contains(u'|')) {
        return cells;
    }
    qsizetype from = 0;
    while (true) {
        const qsizetype bar = content.indexOf(u'|', from);
        const qsizetype to = bar < 0 ? content.size() : bar;
        qsizetype begin = line.begin + from;
        const QStringView cell = trimmed(content.mid(from, to - from), begin);
        cells.push_back({cell, begin});
        if (bar < 0) {
            break;
        }
        from = bar + 1;
    }
    return cells;
}

}  // namespace recommendations
