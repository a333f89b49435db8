#pragma once
#include <string>

namespace vb {

// VB's Date: days since 30 December 1899 as a double; the fraction is the time of day.
struct Date {
    double serial = 0.0;

    static Date fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static Date now();
    static Date today();
    void toParts(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    // The stored form in the database: "yyyy-mm-dd hh:mm:ss".
    std::string toIso() const;
    static bool fromIso(const std::string& text, Date& out);
    friend bool operator==(Date a, Date b) { return a.serial == b.serial; }
    friend auto operator<=>(Date a, Date b) { return a.serial <=> b.serial; }
};

}  // namespace vb
