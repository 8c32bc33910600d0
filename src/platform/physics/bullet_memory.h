#pragma once
// Bullet's memory: every allocation Bullet makes goes through a pool of recycled blocks, so
// colliders and contacts that come and go in play reuse the memory of those that went.
// Installed by the first physics world, before Bullet allocates anything.
#include <cstddef>

namespace engine {

void UseBulletMemoryPool();
// Times Bullet's pool has gone to the heap so far (blocks reused from the pool not counted).
size_t BulletHeapAllocations();

}  // namespace engine
