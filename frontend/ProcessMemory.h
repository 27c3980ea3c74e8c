#pragma once
#include <string>

/// The program's memory as the system counts it, from /proc (0 where there is none).
struct ProcessMemory {
    /// Resident now, in KiB.
    static long residentKiB();
    /// The most that has been resident at once since the program started (VmHWM), in KiB.
    static long peakResidentKiB();
    /// "peak resident memory: 141312 KiB (138.0 MiB), the whole process from its start".
    static std::string peakLine();
};
