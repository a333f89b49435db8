#pragma once
#include <exception>
#include <string>

namespace vb {

// A run-time error as VB raises it: number, description and source. Thrown as an exception.
class Err : public std::exception {
public:
    Err(long number, std::string description, std::string source = {});
    long Number = 0;
    std::string Description;
    std::string Source;
    const char* what() const noexcept override { return Description.c_str(); }
};

// The error numbers the program relies on.
namespace errnum {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long InvalidUseOfNull = 94;
constexpr long ObjectRequired = 424;
constexpr long CannotCreateObject = 429;
}  // namespace errnum

}  // namespace vb
