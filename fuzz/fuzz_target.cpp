// The libFuzzer entry point: every input is one table script.
#include <cstddef>
#include <cstdint>

#include "table_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dbfmt_fuzz::RunTableScript(data, size);
    return 0;
}
