#pragma once
// clsEval: evaluates an expression given as text: numbers, texts, dates and Booleans, memory
// variables, built-in functions, arithmetic, text, comparison, logical and assignment operators,
// increments and decrements of variables, bracket groups and statements separated by ";".
// Memory variables stay in the object between calls. A failure never reaches the caller: Error
// and ErrDescription tell what went wrong.
//
// Arrays are vb::VariantArray with lower bound 0; an empty one stands for an unallocated array.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Err.h"
#include "vb/Variant.h"

namespace app {

class clsEval {
  public:
    clsEval();

    // The value of the expression; Empty for an empty or blank text. When the upper bound of
    // aParArr is above 0, its name and value pairs (from index 1) are stored first; an
    // unallocated (empty) aParArr fails the evaluation. The default is a list without pairs.
    vb::Variant EvalExpr(const std::string& sExpression,
                         const vb::VariantArray& aParArr = vb::VariantArray(1));
    void ClearMemVars();
    // Comparison and logical results come back as Booleans (true when not 0).
    void setReturnBoolean(bool bBoolean) { returnBoolean_ = bBoolean; }
    bool Error() const { return error_; }
    const std::string& ErrDescription() const { return errDescription_; }

    // The memory variables. Rows of [name, value] to store; rows of [name, value, Empty] read
    // (one row of empty cells without variables).
    void setVarNamesAndValues(const std::vector<vb::VariantArray>& aArray);
    std::vector<vb::VariantArray> VarNamesAndValues() const;
    vb::VariantArray VarValues() const;
    // Err 9 without variables.
    vb::VariantArray VarNames() const;
    // A list: anything at index 0, then name, value, name, value ... (inner lists allowed).
    void setVarAndVal1D(const vb::VariantArray& aArray);
    // name, value, name, value ... from index 0; two empty elements without variables.
    vb::VariantArray VarAndVal1D() const;

    // Array and text helpers.
    void aAdd(vb::VariantArray& aDynamicArray, const vb::Variant& vWhatToAdd = vb::Variant());
    void aDel(vb::VariantArray& aDynamicArray, int32_t lBegin, int32_t& lHowManyToDelete);
    std::string FixSize(const std::string& sString, int32_t& lNewLen,
                        const std::string& sAppendChr);
    std::string Token(const std::string& sSearchString, int16_t iFirstDeliInStr,
                      const std::string& sDelimiters, int16_t& lStartPos);
    int32_t CountChr(const std::string& sStr2Count, const std::string& sChrs, int32_t& lStartPos);
    int32_t aFind(const vb::VariantArray& aArray, const vb::Variant& X);
    vb::Variant tUbound(const vb::VariantArray& aArr);
    vb::Variant InLine(vb::Variant& X, const vb::Variant& Y);

  private:
    struct Evaluation;
    friend struct Evaluation;

    // One evaluation; `failed` tells the caller of a nested evaluation that it failed.
    vb::Variant evaluate(const std::string& text, bool& failed);
    vb::Variant EvalFunction(const std::string& args, const std::string& name, bool& nestedFailed);
    std::string GetArgument(const std::string& text, int k, bool required, const std::string& name);
    static std::string StripEnds(const std::string& text);
    static bool IsLetter(char c);
    static vb::Variant ZeroOfType(const vb::Variant& value);
    void SetMemVar(const std::string& name, const vb::Variant& value);
    vb::Variant GetMemVar(const std::string& name) const;
    void SetVarsFromList(const vb::VariantArray& list);
    vb::Variant nextRandom(const vb::Variant& x);

    bool returnBoolean_ = false;
    bool error_ = false;
    std::string errDescription_;
    char decimalSeparator_ = '.';
    std::vector<std::string> functions_;
    std::vector<std::string> names_;
    vb::VariantArray values_;
    uint32_t rndSeed_ = 0x50000;
    float rndLast_ = 0.0f;
};

}  // namespace app
