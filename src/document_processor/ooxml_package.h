#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document_processor/xml_reader.h"
#include "document_processor/zip_archive.h"

namespace document_processor {

// A relationship of an Open XML package, its target resolved to a part name.
struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

// The relationships of a part ("" for the package itself); none when the part has no
// relationships part.
std::vector<Relationship> read_relationships(const ZipArchive& archive, std::string_view source_part);

// The target of the first internal relationship whose type ends with "/{type_name}"; transitional
// and strict packages name their types under different roots with the same last word.
std::optional<std::string> find_target(const std::vector<Relationship>& relationships, std::string_view type_name);

// The package's main part (the office document); throws ReadError when there is none.
std::string main_part(const ZipArchive& archive);

// An XML reader over one part of the archive.
XmlReader open_xml(const ZipArchive& archive, const std::string& part_name);

// The same, with the part inflated on a helper thread while the reader parses: for the large
// parts. The archive must not be used otherwise while the reader exists.
XmlReader open_xml_read_ahead(const ZipArchive& archive, const std::string& part_name);

// Moves the reader to the root element and checks that it is the expected one.
void expect_root(XmlReader& reader, Vocabulary vocabulary, std::string_view local_name, std::string_view what);

}  // namespace document_processor
