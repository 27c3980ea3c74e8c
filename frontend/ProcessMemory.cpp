/*
 * Reads the kernel's text files under /proc afresh on each call, and turns a file that will not
 * open or parse into 0.
 */
#include "frontend/ProcessMemory.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

long ProcessMemory::residentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    // The second field counts pages: with 4096-byte pages, 1000 of them give 4000 KiB.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long ProcessMemory::peakResidentKiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            // The number follows the six-character label, already in KiB; sscanf skips the blanks.
            if (std::sscanf(line + 6, "%ld", &kib) != 1) kib = 0;
            break;
        }
    std::fclose(f);
    return kib;
}

std::string ProcessMemory::peakLine() {
    const long kib = peakResidentKiB();
    char buf[128];
    std::snprintf(buf, sizeof buf,
                  "peak resident memory: %ld KiB (%.1f MiB), the whole process from its start", kib,
                  static_cast<double>(kib) / 1024.0);
    return buf;
}
