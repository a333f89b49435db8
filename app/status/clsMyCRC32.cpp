#include "app/status/clsMyCRC32.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RW_CRC_FOLDING 1

// Processors with carry-less multiplication fold 64 bytes at a time instead: the register
// spread over four 128-bit lanes, each lane multiplied by x^(512+-64) mod P and the next bytes
// added, then the lanes folded into one, that one down to 64 bits and reduced modulo the
// polynomial (Barrett). The constants are those powers of x modulo P in the reflected bit order.
// `n` is at least 64 and a multiple of 16; gives the register after the bytes.
#define RW_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

RW_FOLD_TARGET inline __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// a times k (its low and high halves by those of k), plus b.
RW_FOLD_TARGET inline __m128i step(__m128i a, __m128i k, __m128i b) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)), b);
}

RW_FOLD_TARGET uint32_t fold(uint32_t crc, const unsigned char* p, size_t n) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    n -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    for (; n >= 64; n -= 64, p += 64) {
        x1 = step(x1, k, load(p));
        x2 = step(x2, k, load(p + 16));
        x3 = step(x3, k, load(p + 32));
        x4 = step(x4, k, load(p + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = step(x1, k, x2);
    x1 = step(x1, k, x3);
    x1 = step(x1, k, x4);
    for (; n >= 16; n -= 16, p += 16) x1 = step(x1, k, load(p));

    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00),
                       _mm_srli_si128(x1, 4));
    // Barrett reduction to 32 bits.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    __m128i x2b = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
    x2b = _mm_clmulepi64_si128(_mm_and_si128(x2b, low32), k, 0x00);
    x1 = _mm_xor_si128(x1, x2b);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool canFold() {
    static const bool yes = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return yes;
}
#endif

uint32_t update(uint32_t crc, const unsigned char* p, size_t n) {
#ifdef RW_CRC_FOLDING
    if (n >= 64 && canFold()) {
        const size_t folded = n & ~size_t{15};
        crc = fold(crc, p, folded);
        p += folded;
        n -= folded;
    }
#endif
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
