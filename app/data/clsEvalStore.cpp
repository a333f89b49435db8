// clsEval: the memory-variable store and the array and text helpers.
#include "app/data/clsEval.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace app {

namespace {

// Keeps the memory variables in two parallel lists, names_ and values_, where the same index
// belongs to the same variable, and offers helpers for arrays and texts that do not touch that
// store. Variables are found by a linear search and stay in the order in which they were first
// stored. The list and row setters convert names to upper case before SetMemVar, since the search
// compares exactly. Text positions in Token and CountChr start at 1, array indexes at 0.
[[noreturn]] void subscriptOutOfRange() {
    throw vb::Err(vb::errnum::SubscriptOutOfRange);
}

}  // namespace

// Every read and write of a variable goes through these two; names arrive in upper case.
void clsEval::SetMemVar(const std::string& name, const vb::Variant& value) {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) {
            // Overwriting in place keeps the variable's position, and a name that occurs twice in
            // the input ends with its last value.
            values_[i] = value;
            return;
        }
    }
    // Both lists must grow together, or names and values no longer match.
    names_.push_back(name);
    values_.push_back(value);
}

vb::Variant clsEval::GetMemVar(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return values_[i];
    }
    // An unknown name reads as Empty and is not created.
    return {};
}

void clsEval::SetVarsFromList(const vb::VariantArray& list) {
    const size_t ubound = list.size();  // one past the last index
    size_t i = 1;
    while (i < ubound) {
        // Only an array in a name's place is opened as an inner list, whose own index 0 is skipped
        // too; an array in a value's place is stored as the value.
        if (list[i].isArray()) {
            SetVarsFromList(list[i].asArray());
            i += 1;
            continue;
        }
        // A name without a value raises, but the pairs before it stay stored.
        if (i + 1 >= ubound) subscriptOutOfRange();
        SetMemVar(vb::UCase(vb::CStr(list[i])), list[i + 1]);
        i += 2;
    }
}

void clsEval::ClearMemVars() {
    names_.clear();
    values_.clear();
}

void clsEval::setVarNamesAndValues(const std::vector<vb::VariantArray>& aArray) {
    for (const auto& row : aArray) {
        // The try block sits inside the loop so that one bad row does not stop the rows after it.
        try {
            if (row.size() < 2) subscriptOutOfRange();
            SetMemVar(vb::UCase(vb::CStr(row[0])), row[1]);
        } catch (const vb::Err&) {
            // a row that cannot be read is skipped
        }
    }
}

std::vector<vb::VariantArray> clsEval::VarNamesAndValues() const {
    std::vector<vb::VariantArray> rows;
    if (names_.empty()) {
        rows.push_back(vb::VariantArray(3));
        return rows;
    }
    for (size_t i = 0; i < names_.size(); ++i) {
        rows.push_back({vb::Variant(names_[i]), values_[i], vb::Variant()});
    }
    return rows;
}

// A copy in the same order as VarNames, but without variables it is simply empty and raises
// nothing.
vb::VariantArray clsEval::VarValues() const {
    return values_;
}

vb::VariantArray clsEval::VarNames() const {
    if (names_.empty()) subscriptOutOfRange();
    vb::VariantArray out;
    for (const auto& n : names_) out.emplace_back(n);
    return out;
}

void clsEval::setVarAndVal1D(const vb::VariantArray& aArray) {
    SetVarsFromList(aArray);
}

// Names start at index 0 here, while setVarAndVal1D begins reading at 1, so the result needs one
// element put in front before it can be stored again.
vb::VariantArray clsEval::VarAndVal1D() const {
    if (names_.empty()) return vb::VariantArray(2);
    vb::VariantArray out;
    for (size_t i = 0; i < names_.size(); ++i) {
        out.emplace_back(names_[i]);
        out.push_back(values_[i]);
    }
    return out;
}

void clsEval::aAdd(vb::VariantArray& aDynamicArray, const vb::Variant& vWhatToAdd) {
    try {
        aDynamicArray.push_back(vWhatToAdd);
    } catch (...) {
    }
}

void clsEval::aDel(vb::VariantArray& aDynamicArray, int32_t lBegin, int32_t& lHowManyToDelete) {
    const int64_t size = static_cast<int64_t>(aDynamicArray.size());
    const int64_t k = lHowManyToDelete;
    int64_t b = lBegin;
    // Moves the elements behind the gap forward. With 5 elements, lBegin 1 and 2 to delete, 3 goes
    // to 1 and 4 to 2, then the size becomes 3.
    for (int64_t i = b + k; i <= size - 1; ++i) {
        if (b < 0 || b >= size || i < 0) return;
        aDynamicArray[static_cast<size_t>(b)] = aDynamicArray[static_cast<size_t>(i)];
        ++b;
    }
    // An array cannot be shortened to no elements (nor lengthened here): it stays as it is.
    const int64_t newSize = size - k;
    if (newSize <= 0 || newSize > size) return;
    aDynamicArray.resize(static_cast<size_t>(newSize));
}

// A length of 0 or more cuts or pads the text to it. A negative one drops that many characters
// from the end and is replaced by the resulting length: ABCDE with -2 gives ABC and sets lNewLen
// to 3.
std::string clsEval::FixSize(const std::string& sString, int32_t& lNewLen,
                             const std::string& sAppendChr) {
    const long length = vb::Len(sString);
    if (lNewLen >= 0) {
        if (lNewLen <= length) return vb::Left(sString, lNewLen);
        return sString + vb::String(lNewLen - length, sAppendChr);
    }
    lNewLen = static_cast<int32_t>(length + lNewLen);
    if (lNewLen <= 0) return {};
    return vb::Left(sString, lNewLen);
}

// Returns the field that follows iFirstDeliInStr delimiters, counted from lStartPos, and moves
// lStartPos behind the delimiter that ends it, so repeated calls with 0 walk through the fields.
// In a,b,c with 1 from position 1 the result is b and lStartPos becomes 5.
std::string clsEval::Token(const std::string& sSearchString, int16_t iFirstDeliInStr,
                           const std::string& sDelimiters, int16_t& lStartPos) {
    const long length = vb::Len(sSearchString);
    // Positions are handed back as 16-bit integers, which end at 32767.
    if (length > 32767) throw vb::Err(vb::errnum::Overflow);
    const long d = vb::Len(sDelimiters);
    if (lStartPos < 1) lStartPos = 1;
    std::string result;
    int count = 0;
    long p = lStartPos;
    while (p <= length) {
        if (count > iFirstDeliInStr) break;
        // An empty delimiter never matches, so the rest of the text is a single field.
        if (d > 0 && vb::Mid(sSearchString, p, d) == sDelimiters) {
            ++count;
            p += d;
            continue;
        }
        if (count == iFirstDeliInStr) result += vb::Mid(sSearchString, p, 1);
        ++p;
    }
    lStartPos = static_cast<int16_t>(p > 32767 ? 32767 : p);
    return result;
}

// Counts matches that do not overlap: aa occurs once in aaa. lStartPos is raised to 1 if lower but
// is not advanced.
int32_t clsEval::CountChr(const std::string& sStr2Count, const std::string& sChrs,
                          int32_t& lStartPos) {
    if (lStartPos < 1) lStartPos = 1;
    const long length = vb::Len(sStr2Count);
    const long n = vb::Len(sChrs);
    if (n == 0) return 0;  // nothing to count
    int32_t count = 0;
    long p = lStartPos;
    while (p <= length) {
        if (vb::Mid(sStr2Count, p, n) == sChrs) {
            ++count;
            p += n;
        } else {
            ++p;
        }
    }
    return count;
}

// Gives the index of the first equal element, or -1. A comparison that raises ends the search,
// also with -1, even if a later element would match.
int32_t clsEval::aFind(const vb::VariantArray& aArray, const vb::Variant& X) {
    try {
        for (size_t i = 0; i < aArray.size(); ++i) {
            if (vb::Variant::Eq(aArray[i], X).truthy()) return static_cast<int32_t>(i);
        }
    } catch (...) {
    }
    return -1;
}

vb::Variant clsEval::tUbound(const vb::VariantArray& aArr) {
    if (aArr.empty()) return vb::Variant::Integer(-1);
    return vb::Variant::Long(static_cast<int32_t>(aArr.size() - 1));
}

// Assigns and also returns the value, so an assignment can stand inside a larger expression.
vb::Variant clsEval::InLine(vb::Variant& X, const vb::Variant& Y) {
    X = Y;
    return Y;
}

}  // namespace app
