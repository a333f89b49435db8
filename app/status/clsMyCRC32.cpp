#include "app/status/clsMyCRC32.h"

#include <bit>
#include <cstring>

#include "vb/Strings.h"

namespace app {

namespace {

// The byte table of the polynomial and seven more that advance it over 2 to 8 bytes at once
// (slicing by 8): tables[k][b] is the register after byte b and then k zero bytes.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables makeTables() {
    Tables t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t value = n;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        t[0][n] = value;
    }
    for (size_t k = 1; k < t.size(); ++k)
        for (size_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFFu];
    return t;
}

constexpr Tables kTables = makeTables();

uint32_t update(uint32_t crc, const unsigned char* p, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        for (; n >= 8; n -= 8, p += 8) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + 4, 4);
            lo ^= crc;
            crc = kTables[7][lo & 0xFFu] ^ kTables[6][(lo >> 8) & 0xFFu] ^
                  kTables[5][(lo >> 16) & 0xFFu] ^ kTables[4][lo >> 24] ^
                  kTables[3][hi & 0xFFu] ^ kTables[2][(hi >> 8) & 0xFFu] ^
                  kTables[1][(hi >> 16) & 0xFFu] ^ kTables[0][hi >> 24];
        }
    }
    for (; n > 0; --n, ++p) crc = kTables[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// Eight bytes at a time: the test must cost little beside the checksum itself.
bool ascii(std::string_view text) {
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        any |= w;
    }
    for (; i < text.size(); ++i) any |= static_cast<unsigned char>(text[i]);
    return (any & 0x8080808080808080ull) == 0;
}

}  // namespace

uint32_t clsMyCRC32::tableEntry(int n) const {
    return kTables[0][static_cast<size_t>(n) & 0xFF];
}

int32_t clsMyCRC32::GetCRC32(std::string_view text) {
    // Text in plain ASCII is its own Windows-1252 bytes.
    std::string converted;
    if (!ascii(text)) {
        converted = vb::toWindows1252(text);
        text = converted;
    }
    register_ = 0xFFFFFFFFu;
    // The first character is never digested.
    if (text.size() > 1)
        register_ = update(register_, reinterpret_cast<const unsigned char*>(text.data()) + 1,
                           text.size() - 1);
    return CRC32End();
}

int32_t clsMyCRC32::CRC32End() const {
    const uint32_t inverted = ~register_;
    int32_t result;
    std::memcpy(&result, &inverted, sizeof result);
    return result;
}

}  // namespace app
