#include "desktop/shell/page_scripts.h"

namespace pennywhistle::desktop {

std::string invoke_script_for_key(std::string_view key) {
  // The key is hex digits, so it needs no escaping inside the string literal.
  std::string script(invoke_script());
  script += "(\"";
  script += key;
  script += "\");\n";
  return script;
}

}  // namespace pennywhistle::desktop
