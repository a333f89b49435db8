#include "app/status/clsMyCRC32.h"

#include <cstring>

#include "vb/Strings.h"

namespace app {

clsMyCRC32::clsMyCRC32() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table_[n] = value;
    }
}

int32_t clsMyCRC32::GetCRC32(std::string_view text) {
    const std::string bytes = vb::toWindows1252(text);
    register_ = 0xFFFFFFFFu;
    // The first character is never digested.
    for (size_t i = 1; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        register_ = table_[(register_ ^ b) & 0xFFu] ^ (register_ >> 8);
    }
    return CRC32End();
}

int32_t clsMyCRC32::CRC32End() const {
    const uint32_t inverted = ~register_;
    int32_t result;
    std::memcpy(&result, &inverted, sizeof result);
    return result;
}

}  // namespace app
