#include "document_processor/ooxml_package.h"

#include <memory>

#include "document_processor/read_ahead.h"
#include "document_processor/read_error.h"
#include "document_processor/text_limit.h"

namespace document_processor {

namespace {

// The relationships of a part sit in a "_rels" directory beside it: "word/document.xml" gives
// "word/_rels/document.xml.rels", and a part at the root such as "a.xml" gives "_rels/a.xml.rels".
std::string relationships_part_name(std::string_view source_part)
{
    const auto slash = source_part.rfind('/');
    const std::string_view directory = slash == std::string_view::npos ? "" : source_part.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? source_part : source_part.substr(slash + 1);
    return std::string(directory) + "_rels/" + std::string(name) + ".rels";
}

// Resolves a relationship target against the directory of its source part, as a part name without
// the leading slash.
std::string resolve_target(std::string_view source_part, std::string_view target)
{
    std::string path;
    // A target with a leading slash counts from the package root, so the source part's directory
    // plays no role.
    if (target.starts_with('/')) {
        path = target.substr(1);
    } else {
        const auto slash = source_part.rfind('/');
        path = std::string(slash == std::string_view::npos ? "" : source_part.substr(0, slash + 1));
        path += target;
    }
    // Segments are resolved in place: a list of them would take many times the memory of a target
    // made of short segments.
    std::string resolved;
    std::size_t start = 0;
    // For source "word/document.xml" and target "../media/./a.png" the path is
    // "word/../media/./a.png", and `resolved` goes "word", "", "media", "media/a.png". The last
    // segment ends at path.size(), which puts `start` one past it and ends the loop.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const std::string_view segment = std::string_view(path).substr(start, end - start);
        if (segment == "..") {
            const auto slash = resolved.rfind('/');
            // With a single segment left there is no slash and everything is erased; a ".." above
            // the root therefore leaves the path empty instead of failing.
            resolved.erase(slash == std::string::npos ? 0 : slash);
        } else if (!segment.empty() && segment != ".") {
            if (!resolved.empty()) {
                resolved += '/';
            }
            resolved += segment;
        }
        start = end + 1;
    }
    return resolved;
}

}  // namespace

XmlReader open_xml(const ZipArchive& archive, const std::string& part_name)
{
    // The callback shares ownership of the part, which keeps it alive after this function returns,
    // for as long as the reader may ask for bytes.
    auto part = std::make_shared<ZipArchive::Part>(archive.open(part_name));
    return XmlReader([part](char* buffer, std::size_t capacity) { return part->read(buffer, capacity); }, part_name);
}

XmlReader open_xml_read_ahead(const ZipArchive& archive, const std::string& part_name)
{
    auto part = std::make_shared<ZipArchive::Part>(archive.open(part_name));
    // The reader's callback owns the ReadAhead, whose source owns the part, so the part outlives
    // the helper thread that inflates it. Letting go of the last copy of the callback stops and
    // joins that thread.
    auto ahead = std::make_shared<ReadAhead>(
        [part](char* buffer, std::size_t capacity) { return part->read(buffer, capacity); }, XmlReader::chunk_size);
    return XmlReader([ahead](char* buffer, std::size_t capacity) { return ahead->read(buffer, capacity); }, part_name);
}

void expect_root(XmlReader& reader, Vocabulary vocabulary, std::string_view local_name, std::string_view what)
{
    // This takes the next event, so it must be called on a fresh reader, before anything else has
    // been read from it.
    if (reader.next() != XmlReader::Event::start_element || !reader.is(vocabulary, local_name)) {
        throw ReadError("la parte principale non è " + std::string(what));
    }
}

std::vector<Relationship> read_relationships(const ZipArchive& archive, std::string_view source_part)
{
    const std::string rels_part = source_part.empty() ? "_rels/.rels" : relationships_part_name(source_part);
    std::vector<Relationship> relationships;
    if (!archive.contains(rels_part)) {
        return relationships;
    }
    XmlReader reader = open_xml(archive, rels_part);
    HeldText held;
    for (auto event = reader.next(); event != XmlReader::Event::end_of_document; event = reader.next()) {
        if (event != XmlReader::Event::start_element || !reader.is(Vocabulary::package_relationships, "Relationship")) {
            continue;
        }
        Relationship relationship;
        relationship.id = reader.attribute("Id").value_or("");
        relationship.type = reader.attribute("Type").value_or("");
        relationship.external = reader.attribute("TargetMode").value_or("") == "External";
        const std::string_view target = reader.attribute("Target").value_or("");
        relationship.target = relationship.external ? std::string(target) : resolve_target(source_part, target);
        held.add(sizeof(Relationship), relationship.id.size() + relationship.type.size() + relationship.target.size());
        relationships.push_back(std::move(relationship));
    }
    return relationships;
}

std::optional<std::string> find_target(const std::vector<Relationship>& relationships, std::string_view type_name)
{
    for (const auto& relationship : relationships) {
        const std::string_view type = relationship.type;
        // The type must be longer than the name for the index of the preceding character to be
        // valid. The slash test makes the whole last word match: "styles" accepts a type ending in
        // "/styles" but not one ending in "/tablestyles".
        if (!relationship.external && type.size() > type_name.size() && type.ends_with(type_name)
            && type[type.size() - type_name.size() - 1] == '/') {
            return relationship.target;
        }
    }
    return std::nullopt;
}

std::string main_part(const ZipArchive& archive)
{
    const auto target = find_target(read_relationships(archive, ""), "officeDocument");
    if (!target) {
        throw ReadError("il pacchetto non indica il documento principale (_rels/.rels)");
    }
    return *target;
}

}  // namespace document_processor
