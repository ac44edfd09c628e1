// Mutates DOCX and XLSX inputs inside their packages. The fuzzer's own byte mutations rarely get
// past the deflate streams and checksums of a zip, so most of its inputs would never reach the XML
// readers: three times in four the mutator unpacks the package, mutates one part's bytes and packs
// it again, stored, so that later byte mutations land in the XML as well. The fourth time it mutates
// the package bytes themselves, for the zip reader.
#include <zip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using Part = std::pair<std::string, std::vector<std::uint8_t>>;

// Parts larger than this are not unpacked: the mutated package must fit in the fuzzer's input.
constexpr zip_uint64_t max_part_size = 1 << 20;
constexpr zip_int64_t max_parts = 256;

std::optional<std::vector<Part>> unpack(const std::uint8_t* data, std::size_t size)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_error_fini(&error);
    if (source == nullptr) {
        return std::nullopt;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, nullptr);
    if (archive == nullptr) {
        zip_source_free(source);
        return std::nullopt;
    }
    std::vector<Part> parts;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    bool complete = count > 0 && count <= max_parts;
    for (zip_int64_t index = 0; complete && index < count; ++index) {
        const auto entry = static_cast<zip_uint64_t>(index);
        zip_stat_t stat;
        zip_file_t* file = nullptr;
        complete = zip_stat_index(archive, entry, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0
                   && (stat.valid & ZIP_STAT_NAME) != 0 && stat.size <= max_part_size
                   && (file = zip_fopen_index(archive, entry, 0)) != nullptr;
        if (complete) {
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
            complete = zip_fread(file, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size());
            parts.emplace_back(stat.name, std::move(bytes));
        }
        if (file != nullptr) {
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return complete ? std::optional(std::move(parts)) : std::nullopt;
}

// The parts as a zip with stored entries; nothing when it does not fit in `max_size`.
std::size_t pack(const std::vector<Part>& parts, std::uint8_t* out, std::size_t max_size)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (buffer == nullptr) {
        return 0;
    }
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    bool written = archive != nullptr;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* source = written ? zip_source_buffer(archive, bytes.data(), bytes.size(), 0) : nullptr;
        zip_int64_t index = -1;
        written = source != nullptr && (index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE)) >= 0;
        if (source != nullptr && index < 0) {
            zip_source_free(source);
        }
        written = written && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
    }
    if (archive != nullptr && (!written || zip_close(archive) != 0)) {
        zip_discard(archive);
        written = false;
    }
    std::size_t size = 0;
    zip_stat_t stat;
    if (written && zip_source_stat(buffer, &stat) == 0 && stat.size <= max_size && zip_source_open(buffer) == 0) {
        const zip_int64_t read = zip_source_read(buffer, out, stat.size);
        size = read == static_cast<zip_int64_t>(stat.size) ? static_cast<std::size_t>(read) : 0;
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return size;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (random() % 4 != 0) {
        if (auto parts = unpack(data, size)) {
            auto& bytes = (*parts)[random() % parts->size()].second;
            const std::size_t length = bytes.size();
            const std::size_t room = std::max(length, std::min<std::size_t>(max_size, length * 2 + 64));
            bytes.resize(room);
            bytes.resize(LLVMFuzzerMutate(bytes.data(), length, room));
            if (const std::size_t packed = pack(*parts, data, max_size)) {
                return packed;
            }
        }
    }
    return LLVMFuzzerMutate(data, size, max_size);
}
