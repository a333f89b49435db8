#pragma once
// The library's module routines (modGeneralRoutines). The per-thread connection strings and
// message pump (StoreConnectionString, ReadConnectionString, ...) are com/ModuleState.h, the same
// for every component library; the dispatch of Calculate, the closing routines, the WHERE
// builders and NullToZero of a field are here. Rounding is vb::RoundValue (vb/Rounding.h), the
// one routine of the program and both components.

#include <cstdint>
#include <memory>
#include <string>

#include "com/ModuleState.h"
#include "interfaces/ComponentResult.h"
#include "interfaces/ParamCollection.h"
#include "vb/Variant.h"

namespace ado {
class Connection;
class Field;
class Recordset;
}  // namespace ado

namespace calc {

// Runs the calculation that the upper-cased TableName selects. A name without a selector
// answers True and leaves the recordset untouched; a selector whose calculation is not built
// answers False with a note that names it. Errors a calculation does not handle are thrown.
CalcResult DispatchCalculation(const std::string& TableName,
                               const std::shared_ptr<ado::Recordset>& CurrentValues,
                               const ParamCollectionPtr& Params);

// Close an open recordset or connection and let the reference go; never fail.
void CloseAdoRecordset(std::shared_ptr<ado::Recordset>& rs) noexcept;
void CloseAdoConnection(std::shared_ptr<ado::Connection>& cn) noexcept;

// WHERE clauses over the key columns of the row the recordset stands on, to append to a SELECT
// on another table. Every clause begins with a carriage return (no line feed). An empty
// recordset gives "". A Null key raises Err 94; a missing column Err 3265.
std::string BuildWhereFyPeriodLea(ado::Recordset& rs);
std::string BuildWhereFyLea(ado::Recordset& rs);
std::string BuildWhereFyP2Lea(ado::Recordset& rs);
std::string BuildWhereFyP2District(ado::Recordset& rs);
std::string BuildWhereFyPeriodDistrict(ado::Recordset& rs);
std::string BuildWhereFyPeriod(ado::Recordset& rs);
std::string BuildWhereFyCountyPeriod(ado::Recordset& rs);
std::string BuildWhereFy(ado::Recordset& rs);
std::string BuildWhereSelpaAu(ado::Recordset& rs);
std::string BuildWhereSelpaAuLea(ado::Recordset& rs);
// For the LEA directory: LeaType 2 county office, 3 school district, 4 school; any other type
// adds no clause. The text comes in a Variant.
vb::Variant BuildWhereByLeaType(ado::Recordset& rs, int32_t LeaType);

// The key value as it goes into a clause: a number in its plain text form ("2004", "-15"). Null
// raises Err 94; a text is taken only when it reads as a number, so a value never changes what
// the statement does (Err 13 otherwise).
std::string KeyText(const vb::Variant& value);

// The field's value; a Null of a 32-bit integer, single, double or decimal field as a zero of
// that type (vb::NullToZero), any other Null stays Null.
vb::Variant NullToZero(const ado::Field& field);

}  // namespace calc
