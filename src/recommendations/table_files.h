#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

// The rows of a table written as a file for other programs: a spreadsheet (.xlsx), CSV for
// spreadsheet programs (UTF-8 with a byte-order mark, RFC 4180 quoting) or a Markdown table.
namespace recommendations {

struct Sheet {
    QString name;  // of the worksheet
    QStringList headers;
    std::vector<QStringList> rows;  // each as long as the headers
};

// Told the rows written so far; false stops the writing.
using KeepGoing = std::function<bool(std::size_t rows_written)>;

struct Written {
    std::optional<QByteArray> bytes;  // nothing when stopped or failed
    QString failure;                  // why it failed, when it did
};

Written csv_file(const Sheet& sheet, const KeepGoing& keep_going);
Written markdown_file(const Sheet& sheet, const KeepGoing& keep_going);
Written xlsx_file(const Sheet& sheet, const KeepGoing& keep_going);

}  // namespace recommendations
