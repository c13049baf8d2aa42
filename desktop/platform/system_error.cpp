/*
 * Joins the system message to the code, e.g. code 2 on Linux gives "No such file or directory (os
 * error 2)".
 */
#include "desktop/platform/system_error.h"

#include <system_error>

namespace pennywhistle::desktop {

std::string system_error_text(int code) {
  std::string text = std::system_category().message(code);
  text.append(" (os error ").append(std::to_string(code)).append(")");
  return text;
}

}  // namespace pennywhistle::desktop
