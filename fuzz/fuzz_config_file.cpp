// Any bytes as config.json: a record or nothing, and a record's model writes back as a file that
// reads again as the same model.
#include <cstddef>
#include <cstdint>

#include "config_manager/config_file.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInputFile file(data, size);
    const auto record = config_manager::read_config_file(file.path());
    if (record && record->contains("model") && (*record)["model"].is_string()) {
        const std::string model = (*record)["model"].get<std::string>();
        const std::string text = config_manager::config_file_text(model, true, true);
        const FuzzInputFile written(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        const auto again = config_manager::read_config_file(written.path());
        if (!again || (*again)["model"] != model) {
            __builtin_trap();
        }
    }
    return 0;
}
