#pragma once
// clsMyCRC32: the checksum of the certification keys. GetCRC32 is the standard CRC-32 (IEEE 802.3,
// the zip and PNG one) of a text's Windows-1252 bytes, leaving out its first byte, returned as a
// signed 32-bit number with the same bits. The state and the import compute the same numbers,
// so nothing here may change.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

class clsMyCRC32 {
  public:
    clsMyCRC32() = default;

    // `text` is UTF-8; each character is digested as its one-byte Windows-1252 code. A text of
    // 0 or 1 characters gives 0.
    int32_t GetCRC32(std::string_view text);

    // The table entry n (entry 1 is 77073096, entry 255 is 2D02EF8D).
    uint32_t tableEntry(int n) const;

  private:
    int32_t CRC32End() const;

    uint32_t register_ = 0xFFFFFFFFu;
};

}  // namespace app
