/*
 * Renders a version as major.minor.patch plus optional parts; for example, 0.1.0 with build "x"
 * and no pre-release gives "0.1.0+x".
 */
#include "desktop/commands/app_config.h"

namespace pennywhistle::desktop {

std::string format_semantic_version(const SemanticVersion& version) {
  std::string text = std::to_string(version.major);
  text.append(".").append(std::to_string(version.minor));
  text.append(".").append(std::to_string(version.patch));
  if (!version.pre_release.empty()) {
    text.append("-").append(version.pre_release);
  }
  if (!version.build.empty()) {
    text.append("+").append(version.build);
  }
  return text;
}

}  // namespace pennywhistle::desktop
