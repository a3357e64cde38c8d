// Feeds arbitrary bytes to the defaults file reader. Whatever it accepts must
// write back out and read again to exactly the same values.
#include "platform/Defaults.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto values = Defaults::parse(bytes);
    if (!values)
        return 0;
    const auto again = Defaults::parse(Defaults::serialize(*values));
    if (!again || !Defaults::identical(*values, *again))
        std::abort();
    return 0;
}
