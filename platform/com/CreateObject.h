#pragma once
// CreateObject: a new object of a registered component class, by programmatic identifier.

#include <memory>
#include <string>
#include <string_view>

#include "vb/Err.h"
#include "vb/Variant.h"

namespace com {

// A new object for every call. The class's library is looked up in the component registry,
// loaded on first use and kept loaded while the program runs. Raises vb::Err 429 "ActiveX
// component can't create object" when the identifier is not registered, the library is missing or
// cannot be loaded, or it has no such class; Source then says why, for the log. A library that
// another user could have changed (the file or its folder belongs to a user other than this one
// and root, or is writable by group or others) is never loaded: it counts as missing, and a line
// on the standard error says why.
std::shared_ptr<vb::Object> CreateObject(std::string_view progid);

// The same, taken as the given interface; an object without it raises vb::Err 13 "Type mismatch".
template <class Interface>
std::shared_ptr<Interface> CreateObjectAs(std::string_view progid) {
    auto object = std::dynamic_pointer_cast<Interface>(CreateObject(progid));
    if (!object) {
        throw vb::Err(vb::errnum::TypeMismatch, "Type mismatch",
                      std::string(progid) + ": the object does not offer the interface");
    }
    return object;
}

}  // namespace com
