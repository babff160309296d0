/*
 * Reads glibc's heap counters, then lets fill complete or overwrite the facts.
 */
#include "device/system_info.h"

#include <malloc.h>

#include "engine/core/run_local.h"

namespace device {

SystemInfo& SystemInfo::Instance() {
  static engine::RunLocal<SystemInfo> instance;
  return *instance;
}

SystemFacts SystemInfo::Read() const {
  SystemFacts facts;
  const struct mallinfo2 heap = mallinfo2();
  // Mapped blocks lie outside arena, so both sums add hblkhd: arena 100, uordblks 70 and hblkhd 50
  // give 150 and 120.
  facts.reservedBytes = heap.arena + heap.hblkhd;
  facts.allocatedBytes = heap.uordblks + heap.hblkhd;
  facts.freeReservedBytes = heap.fordblks;
  if (fill) fill(facts);
  return facts;
}

}  // namespace device
