#pragma once
// The criteria texts of Filter and Find (internal): "COUNTY_ID = 1 AND (NAME = 'X' OR
// NAME LIKE 'A*')". Comparisons =, <>, !=, <, >, <=, >=, LIKE (wildcards * and %); AND, OR and
// parentheses; values as numbers, 'texts' (quotes doubled), "texts", #dates#, Null, True/False.
// Field names bare or [bracketed], without regard to case. Texts compare without regard to case;
// a field that is Null matches only "= Null".

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace ado::detail {

struct RowStore;
struct Row;

class Criteria {
  public:
    // Err 3001 for a text that cannot be read, 3265 for an unknown field.
    static std::unique_ptr<Criteria> parse(std::string_view text, const RowStore& store);
    bool matches(const Row& row) const;

    struct Term;
    ~Criteria();
    Criteria();

  private:
    std::unique_ptr<Term> root_;
};

}  // namespace ado::detail
