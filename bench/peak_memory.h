#pragma once
// The process's peak memory, and one line a memory figure with its floor and goal.

#include <cstdio>
#include <fstream>
#include <string>

namespace bench {

// The peak resident size so far, in MB (the kernel's high-water mark VmHWM: unlike getrusage,
// it starts anew at exec).
inline double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

inline void memoryFigure(const std::string& name, double ours, double floor, double goal)
{
    std::printf("%s: %.1f MB (floor %.1f MB, ratio %.2f; goal %.0f MB)\n", name.c_str(), ours, floor, ours / floor, goal);
}

}  // namespace bench
