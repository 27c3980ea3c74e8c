#pragma once
// Counts calls of the global operator new in this test program (replaced in
// AllocationCounter.cpp), so tests can check that steady frames allocate nothing.

namespace uitest {
long allocationCount();
}
