/*
 * Applies the component macro to PhysicsLog and defines the list its instances share.
 */
#include "physics_log.h"

namespace physics_test {

BEEYARD_COMPONENT(PhysicsLog);

std::vector<Heard> PhysicsLog::heard;

}  // namespace physics_test
