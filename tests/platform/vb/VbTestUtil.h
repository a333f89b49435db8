#pragma once
// Small helpers for the vb tests: a Variant's kind and text in one readable string.

#include <string>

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
template <class F>
long errOf(F&& f) {
    try {
        f();
    } catch (const vb::Err& e) {
        return e.Number;
    }
    return 0;
}

inline vb::Decimal dec(const char* text) {
    vb::Decimal d;
    if (!vb::Decimal::parse(text, d)) throw vb::Err(13);
    return d;
}

}  // namespace vbtest
