/*
 * Supplies the vb::Err constructors and the table that turns a VB error number into its English
 * text. An Err built from a number alone takes its description from that table, and one built with
 * a description keeps the caller's words.
 */
#include "vb/Err.h"

#include <utility>

namespace vb {

// The strings are taken by value and moved into the members, so a caller that passes a temporary
// pays for no copy.
Err::Err(long number, std::string description, std::string source)
    : Number(number), Description(std::move(description)), Source(std::move(source)) {}

// Source stays empty here; a caller that wants to name one uses the other constructor.
Err::Err(long number) : Number(number), Description(errorDescription(number)) {}

// Each constant in errnum has a case below. A constant added there without one would get the
// default text.
std::string errorDescription(long number) {
    switch (number) {
        case 3:
            return "Return without GoSub";
        case 5:
            return "Invalid procedure call or argument";
        case 6:
            return "Overflow";
        case 7:
            return "Out of memory";
        case 9:
            return "Subscript out of range";
        case 10:
            return "This array is fixed or temporarily locked";
        case 11:
            return "Division by zero";
        case 13:
            return "Type mismatch";
        case 28:
            return "Out of stack space";
        case 51:
            return "Internal error";
        case 52:
            return "Bad file name or number";
        case 53:
            return "File not found";
        case 54:
            return "Bad file mode";
        case 55:
            return "File already open";
        case 57:
            return "Device I/O error";
        case 58:
            return "File already exists";
        case 61:
            return "Disk full";
        case 62:
            return "Input past end of file";
        case 70:
            return "Permission denied";
        case 75:
            return "Path/File access error";
        case 76:
            return "Path not found";
        case 91:
            return "Object variable or With block variable not set";
        case 92:
            return "For loop not initialized";
        case 94:
            return "Invalid use of Null";
        case 380:
            return "Invalid property value";
        case 424:
            return "Object required";
        case 429:
            return "ActiveX component can't create object";
        case 438:
            return "Object doesn't support this property or method";
        case 440:
            return "Automation error";
        case 449:
            return "Argument not optional";
        // Zero, negative numbers and unlisted ones end here. 93 is such a number, so Like raises
        // it with a description of its own.
        default:
            return "Application-defined or object-defined error";
    }
}

}  // namespace vb
