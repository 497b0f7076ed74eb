/*
 * Fixes two glibc malloc thresholds, which also ends their automatic adjustment.
 */
#include "platform/heap.h"

#include <malloc.h>

void keepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeMemory));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingFrom));
}
