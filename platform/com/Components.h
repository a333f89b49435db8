#pragma once
// The program's two kinds of component, created by programmatic identifier
// ("<component name>.clsCalculate", "<component name>.clsValidate").

#include <memory>
#include <string_view>

#include "com/CreateObject.h"
#include "interfaces/clsCalculate.h"
#include "interfaces/clsValidate.h"

namespace com {

inline std::shared_ptr<clsCalculate> createCalculate(std::string_view progid) {
    return CreateObjectAs<clsCalculate>(progid);
}

inline std::shared_ptr<clsValidate> createValidate(std::string_view progid) {
    return CreateObjectAs<clsValidate>(progid);
}

}  // namespace com
