#pragma once
// The figure of the n-th box of the pace form (bench_orca_keys), and what is typed for them all:
// each figure, Tab after all but the last.

#include <string>

inline std::string paceFigure(int n) {
    return std::to_string(100 + 37 * n) + "." + std::to_string(10 + n % 90);
}

inline std::string paceTyping(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\t" : "") + paceFigure(i);
    return text;
}
