// The shipped allocation seam: the C run-time's heap, which reports failure
// as a null result.  Test builds link a replacement of this file instead.
#include <cstdlib>

#include "platform.h"

namespace dbfmt {
namespace platform {

void* Allocate(std::size_t size) noexcept { return std::malloc(size); }

void Release(void* block) noexcept { std::free(block); }

}  // namespace platform
}  // namespace dbfmt
