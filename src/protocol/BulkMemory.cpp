/*
 * Marks the whole 2 MiB pages inside a large buffer for transparent huge pages.
 */
#include "protocol/BulkMemory.h"

#include <cstdint>

#include <sys/mman.h>

void AdviseHugePages(void *data, std::size_t size)
{
    constexpr std::size_t HugePage = 2 * 1024 * 1024;
    if (!data || size < 2 * HugePage)
        return;
    // Only the whole huge pages inside the buffer.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + HugePage - 1) & ~(HugePage - 1);
    // Begin rounds up and end rounds down: data at 0x1000 with size 5 MiB gives the span from 2
    // MiB to 4 MiB.
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(HugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}
