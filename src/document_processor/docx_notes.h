#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document_processor/docx_body.h"
#include "document_processor/zip_archive.h"

namespace document_processor {

// A note's number as the document shows it in the given numbering format ("decimal",
// "lowerRoman", "upperRoman", "lowerLetter", "upperLetter"); decimal for any other format.
std::string note_number_text(std::int64_t number, std::string_view format);

// Reads the notes of one kind from their part and calls `visit` with each note that the body
// refers to, in the order of their first references: its number as shown and its text, its
// paragraphs joined by a blank. Separators and notes without text are left out. Throws ReadError.
void read_notes(const ZipArchive& archive, const std::string& part, NoteKind kind,
                const std::vector<NoteReference>& references, const NoteNumbering& numbering,
                const std::function<void(std::string_view number, std::string_view text)>& visit);

}  // namespace document_processor
