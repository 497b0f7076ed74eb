#include "platform/heap.h"

// WebAssembly memory only grows: there is nothing to give back to keep.
void keepFreedMemory() {}
