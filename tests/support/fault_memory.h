// The test build's allocation seam: the library's objects linked with this
// allocator instead of the shipped one, so a test can make the Nth
// allocation fail and count what is still held.
#ifndef DBFMT_TESTS_FAULT_MEMORY_H
#define DBFMT_TESTS_FAULT_MEMORY_H

namespace dbfmt_test {

// Makes the nth allocation from now fail (1: the next one); 0 disarms.
void FailAllocation(long nth);
// True when the armed failure has happened since FailAllocation.
bool FaultFired();
// Blocks obtained through the seam and not yet released.
long BlocksHeld();

// Runs body(n) with the nth allocation failing, for n = 1, 2, ..., until a
// run in which no failure fired; returns the number of runs that failed.
// body sets up its own fresh objects each time.
template <class Body>
long ForEachAllocationFailure(Body body) {
    long n = 1;
    for (;; ++n) {
        FailAllocation(n);
        body(n);
        const bool fired = FaultFired();
        FailAllocation(0);
        if (!fired) return n - 1;
    }
}

}  // namespace dbfmt_test

#endif  // DBFMT_TESTS_FAULT_MEMORY_H
