// Any bytes as config.json: a record, whose file reads again as the same record and is written again
// byte for byte the same.
#include <cstddef>
#include <cstdint>

#include "config_manager/config_file.h"
#include "config_manager/config_record.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile file(data, size);
    auto record = config_manager::ConfigRecord::from_file(config_manager::read_config_file(file.path()));
    const std::string text = record.file_text();
    const FuzzInputFile written(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const auto again = config_manager::ConfigRecord::from_file(config_manager::read_config_file(written.path()));
    record.file_written();
    if (!(again == record) || again.file_text() != text) {
        __builtin_trap();
    }
    return 0;
}
