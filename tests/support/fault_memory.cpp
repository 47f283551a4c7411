/*
 * Backs the library's allocation calls with malloc and free, adding a countdown to one forced
 * failure and a count of live blocks.
 */
#include "fault_memory.h"

#include <atomic>
#include <cstdlib>

#include "platform/platform.h"

namespace {

std::atomic<long> countdown{0};
std::atomic<bool> fired{false};
std::atomic<long> held{0};

}  // namespace

namespace dbfmt_test {

void FailAllocation(long nth) {
    fired = false;
    countdown = nth;
}

bool FaultFired() { return fired; }

long BlocksHeld() { return held; }

}  // namespace dbfmt_test

namespace dbfmt {
namespace platform {

void* Allocate(std::size_t size) noexcept {
    // With nth 2, the first call lowers the countdown to 1 and allocates, the second reaches 0 and
    // returns null.
    if (countdown > 0 && --countdown == 0) {
        fired = true;
        return nullptr;
    }
    void* block = std::malloc(size);
    if (block != nullptr) ++held;
    return block;
}

void Release(void* block) noexcept {
    if (block != nullptr) --held;
    std::free(block);
}

}  // namespace platform
}  // namespace dbfmt
