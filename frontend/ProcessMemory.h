#pragma once

/// The program's memory as the system counts it, from /proc (0 where there is none).
struct ProcessMemory {
    /// Resident now, in KiB.
    static long residentKiB();
    /// The most that has been resident at once since the program started (VmHWM), in KiB.
    static long peakResidentKiB();
};
