#pragma once
// Jet SQL as SQLite runs it (internal). The program's statements are written in Jet's dialect;
// the forms SQLite reads differently or not at all are rewritten on the token tree:
//   a & b            -> vb_concat(a, b)             (Null counts as "")
//   a + b            -> vb_add(a, b)                (text + text concatenates, Null propagates)
//   Mid(x,1,2) <> 10 -> vb_cmp(vb_mid(x,1,2), 10) <> 0   (numeric text against a number)
//   UCase(x) = 'A'   -> ... COLLATE NOCASE          (Jet compares text without regard to case)
//   VB functions     -> vb_* functions registered on the connection (Left, Mid, Hex, IsNull, ...)
//   True / False     -> -1 / 0
//   #6/30/2004#      -> '2004-06-30 00:00:00'       (the stored form of dates)
//   "text"           -> 'text'
//   DELETE * FROM    -> DELETE FROM
//   SELECT TOP n     -> ... LIMIT n
//   (SELECT ..) UNION (SELECT ..)  -> SELECT .. UNION SELECT ..
//   DROP TABLE a, b  -> one statement per table
//   SELECT .. INTO t FROM ..       -> the SELECT, with intoTable = t (the caller makes the table)

#include <string>
#include <string_view>
#include <vector>

#include "ado/detail/SqlLexer.h"

namespace ado::detail {

struct JetStatement {
    std::vector<std::string> statements;  // SQLite texts, run in this order
    std::string intoTable;                // SELECT ... INTO: statements[0] is the SELECT
    bool trailingText = false;            // a second statement follows the first: refused
};

JetStatement rewriteJet(std::string_view jetSql);

// True when `name` (a rewritten function name such as "vb_mid") gives text.
bool isTextFunction(std::string_view name);

}  // namespace ado::detail
