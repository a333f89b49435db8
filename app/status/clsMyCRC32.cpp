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
// `n` is at least 64 and a multiple of 16; gives the register after the bytes, and adds them
// to `seen` (or), eight at a time.
#define RW_FOLD_TARGET __attribute__((target("pclmul,sse4.1")))

RW_FOLD_TARGET inline __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// a times k (its low and high halves by those of k), plus b.
RW_FOLD_TARGET inline __m128i step(__m128i a, __m128i k, __m128i b) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)), b);
}

RW_FOLD_TARGET uint32_t fold(uint32_t crc, const unsigned char* p, size_t n, uint64_t& seen) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};
    __m128i y1 = load(p), y2 = load(p + 16), y3 = load(p + 32), y4 = load(p + 48);
    __m128i any = _mm_or_si128(_mm_or_si128(y1, y2), _mm_or_si128(y3, y4));
    __m128i x1 = _mm_xor_si128(y1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = y2, x3 = y3, x4 = y4;
    p += 64;
    n -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    for (; n >= 64; n -= 64, p += 64) {
        y1 = load(p);
        y2 = load(p + 16);
        y3 = load(p + 32);
        y4 = load(p + 48);
        any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(y1, y2), _mm_or_si128(y3, y4)));
        x1 = step(x1, k, y1);
        x2 = step(x2, k, y2);
        x3 = step(x3, k, y3);
        x4 = step(x4, k, y4);
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = step(x1, k, x2);
    x1 = step(x1, k, x3);
    x1 = step(x1, k, x4);
    for (; n >= 16; n -= 16, p += 16) {
        y1 = load(p);
        any = _mm_or_si128(any, y1);
        x1 = step(x1, k, y1);
    }
    any = _mm_or_si128(any, _mm_srli_si128(any, 8));
    seen |= static_cast<uint64_t>(_mm_cvtsi128_si64(any));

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

// The register after the bytes; adds them to `seen` (or), eight at a time, so that a text need
// not be read once more to tell whether it is plain ASCII.
uint32_t update(uint32_t crc, const unsigned char* p, size_t n, uint64_t& seen) {
#ifdef RW_CRC_FOLDING
    if (n >= 64 && canFold()) {
        const size_t folded = n & ~size_t{15};
        crc = fold(crc, p, folded, seen);
        p += folded;
        n -= folded;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        for (; n >= 8; n -= 8, p += 8) {
            uint32_t lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + 4, 4);
            seen |= lo | static_cast<uint64_t>(hi) << 32;
            lo ^= crc;
            crc = kTables[7][lo & 0xFFu] ^ kTables[6][(lo >> 8) & 0xFFu] ^
                  kTables[5][(lo >> 16) & 0xFFu] ^ kTables[4][lo >> 24] ^
                  kTables[3][hi & 0xFFu] ^ kTables[2][(hi >> 8) & 0xFFu] ^
                  kTables[1][(hi >> 16) & 0xFFu] ^ kTables[0][hi >> 24];
        }
    }
    for (; n > 0; --n, ++p) {
        seen |= *p;
        crc = kTables[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

// The register after the text's bytes but its first (which is never digested); `seen` gets
// every byte, the first too.
uint32_t digest(std::string_view text, uint64_t& seen) {
    if (text.empty()) return 0xFFFFFFFFu;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    seen |= bytes[0];
    return update(0xFFFFFFFFu, bytes + 1, text.size() - 1, seen);
}

}  // namespace

uint32_t clsMyCRC32::tableEntry(int n) const {
    return kTables[0][static_cast<size_t>(n) & 0xFF];
}

int32_t clsMyCRC32::GetCRC32(std::string_view text) {
    // Text in plain ASCII is its own Windows-1252 bytes; any other is digested again converted.
    uint64_t seen = 0;
    register_ = digest(text, seen);
    if ((seen & 0x8080808080808080ull) != 0) {
        const std::string converted = vb::toWindows1252(text);
        register_ = digest(converted, seen);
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
