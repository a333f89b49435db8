#pragma once
// Small helpers for the vb tests: a Variant's kind and text in one readable string, the error
// number a call raises.

#include <string>

#include "support/ErrNumber.h"
#include "vb/Conversion.h"
#include "vb/Err.h"
#include "vb/Variant.h"

namespace vbtest {

// "Integer:5", "Double:0.3", "Null", "Empty".
inline std::string show(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return vb::TypeName(v);
    return vb::TypeName(v) + ":" + vb::CStr(v);
}

// The error number a call raises, 0 when it raises none.
using rwtest::errNumber;

inline vb::Decimal dec(const char* text) {
    vb::Decimal d;
    if (!vb::Decimal::parse(text, d)) throw vb::Err(13);
    return d;
}

}  // namespace vbtest
