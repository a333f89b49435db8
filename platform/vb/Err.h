#pragma once
#include <exception>
#include <string>

namespace vb {

// A run-time error as VB raises it: number, description and source. Thrown as an exception.
class Err : public std::exception {
  public:
    Err(long number, std::string description, std::string source = {});
    // The standard description of the number ("Type mismatch" for 13, ...).
    explicit Err(long number);
    long Number = 0;
    std::string Description;
    std::string Source;
    const char* what() const noexcept override { return Description.c_str(); }
};

// The standard VB text of an error number; "Application-defined or object-defined error" for
// numbers the runtime does not define.
std::string errorDescription(long number);

// The error numbers the program relies on.
namespace errnum {
constexpr long InvalidProcedureCall = 5;
constexpr long Overflow = 6;
constexpr long OutOfMemory = 7;
constexpr long SubscriptOutOfRange = 9;
constexpr long DivisionByZero = 11;
constexpr long TypeMismatch = 13;
constexpr long InternalError = 51;
constexpr long FileNotFound = 53;
constexpr long PermissionDenied = 70;
constexpr long PathNotFound = 76;
constexpr long ObjectNotSet = 91;
constexpr long InvalidUseOfNull = 94;
constexpr long InvalidPropertyValue = 380;
constexpr long ObjectRequired = 424;
constexpr long CannotCreateObject = 429;
constexpr long NotSupported = 438;
}  // namespace errnum

}  // namespace vb
