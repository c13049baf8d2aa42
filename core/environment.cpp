/*
 * Formats the environment's clock reading as an audit time stamp.
 */
#include "core/environment.h"

namespace pennywhistle::core {

std::string rfc3339_now(const Environment& environment) {
  return format_rfc3339(environment.now());
}

}  // namespace pennywhistle::core
