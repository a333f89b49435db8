#pragma once
// The errors the recordset's files (Recordset.cpp, RecordsetView.cpp, RecordsetEdit.cpp) raise
// alike, with the provider's texts.

#include <string>

#include "ado/Enums.h"
#include "vb/Err.h"

namespace ado::detail {

[[noreturn]] inline void raise(long number, const std::string& text) {
    throw vb::Err(number, text, "ado");
}

[[noreturn]] inline void noCurrentRecord() {
    raise(adErrNoCurrentRecord,
          "Either BOF or EOF is True, or the current record has been deleted. Requested operation "
          "requires a current record.");
}

}  // namespace ado::detail
