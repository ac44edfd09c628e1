#include "citation_check/header_units.h"

#include <algorithm>

namespace citations {

namespace {

// How many rows above a cell its header may stand: a table's heading lines and the rows before.
constexpr int header_reach = 12;

struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
};

Line line_at(QStringView text, qsizetype at)
{
    const qsizetype begin = at > 0 ? text.lastIndexOf(u'\n', at - 1) + 1 : 0;
    const qsizetype newline = text.indexOf(u'\n', at);
    return {begin, newline < 0 ? text.size() : newline};
}

// The cell `column` of a row, "a | b | c" split at its bars; empty past the last.
QStringView cell(QStringView row, int column)
{
    qsizetype begin = 0;
    for (int i = 0; i < column; ++i) {
        const qsizetype bar = row.indexOf(u'|', begin);
        if (bar < 0) {
            return {};
        }
        begin = bar + 1;
    }
    const qsizetype bar = row.indexOf(u'|', begin);
    return row.mid(begin, (bar < 0 ? row.size() : bar) - begin);
}

bool says_maximum(const std::vector<Token>& tokens)
{
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
        return token.norm == u"maximum" || token.norm == u"max" || token.norm == u"massimo" || token.norm == u"massima"
               || token.norm == u"maximal";
    });
}

}  // namespace

std::vector<Item> header_quantities(QStringView text, qsizetype at)
{
    std::vector<Item> found;
    const Line row = line_at(text, at);
    const QStringView row_text = text.mid(row.begin, row.end - row.begin);
    if (!row_text.contains(u" | ")) {
        return found;
    }
    const std::vector<Token> tokens = tokenize(row_text);
    const auto number = std::find_if(tokens.begin(), tokens.end(),
                                     [&](const Token& token) { return token.begin == at - row.begin; });
    if (number == tokens.end() || number->type != Token::Type::number) {
        return found;
    }
    // A number with a unit of its own is read as it stands.
    const auto next = number + 1;
    if (next != tokens.end() && !units_started_by(next->norm).empty()) {
        return found;
    }
    const int column = static_cast<int>(
        std::count_if(tokens.begin(), number, [](const Token& token) { return token.norm == u"|"; }));
    Item quantity;
    quantity.kind = Item::Kind::quantity;
    quantity.begin = row.begin + number->begin;
    quantity.end = row.begin + number->end;
    quantity.numbers.push_back(number->norm);
    if (next != tokens.end() && next + 1 != tokens.end() && (next->norm == u"-" || next->norm == u"to")
        && (next + 1)->type == Token::Type::number) {
        quantity.numbers.push_back((next + 1)->norm);
        quantity.range = true;
        quantity.end = row.begin + (next + 1)->end;
    }
    quantity.text = text.mid(quantity.begin, quantity.end - quantity.begin).toString();
    qsizetype above = row.begin;
    for (int lines = 0; lines < header_reach && above > 0; ++lines) {
        const Line header = line_at(text, above - 1);
        const QStringView header_text = text.mid(header.begin, header.end - header.begin);
        if (!header_text.contains(u'|')) {
            break;
        }
        const QStringView heading = cell(header_text, column);
        const std::vector<Token> heading_tokens = tokenize(heading);
        for (const QString& unit : units_written(heading)) {
            if (std::none_of(found.begin(), found.end(), [&](const Item& item) { return item.value == unit; })) {
                Item item = quantity;
                item.value = unit;
                item.direction = says_maximum(heading_tokens) ? -1 : 0;
                found.push_back(std::move(item));
            }
        }
        above = header.begin;
    }
    return found;
}

}  // namespace citations
