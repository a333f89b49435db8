// A sealed export file of a whole working database; the contract is in SealedExport.h.
#include "support/SealedExport.h"

#include <set>

#include "ado/Enums.h"
#include "vb/Err.h"
#include "vb/Strings.h"

namespace rwtest {

void WriteSealedExport(const std::string& workingDb, const std::string& targetPath,
                       const std::string& password, const std::vector<exchange::DbObject>& drops,
                       const std::function<void(ado::Connection&)>& statements) {
    using exchange::DbObject;
    exchange::ExportCopy copy(workingDb);
    std::set<std::string> left;
    for (const DbObject& o : drops) {
        if (!copy.has(o.name, o.kind))
            throw vb::Err(ado::adErrProvider,
                          std::string("no such ") + (o.kind == DbObject::View ? "view" : "table") +
                              ": " + o.name,
                          "ado");
        left.insert(vb::UCase(o.name));
    }
    for (const std::string& table : copy.tables())
        if (!left.count(vb::UCase(table))) copy.carry(table);
    if (statements) statements(*copy.connection());
    copy.seal(targetPath, password);
}

}  // namespace rwtest
