#include "desktop/shell/page_scripts.h"

namespace pennywhistle::desktop {

namespace {

std::string with_handoff_rule(std::string_view click_function) {
  std::string script(click_function);
  script += '(';
  script += may_hand_to_system_function();
  script += ");\n";
  return script;
}

}  // namespace

std::string_view shell_open_links_script() {
  static const std::string script = with_handoff_rule(shell_open_links_function());
  return script;
}

std::string_view opener_open_links_script() {
  static const std::string script = with_handoff_rule(opener_open_links_function());
  return script;
}

std::string invoke_script_for_key(std::string_view key) {
  // The key is hex digits, so it needs no escaping inside the string literal.
  std::string script(invoke_script());
  script += "(\"";
  script += key;
  script += "\");\n";
  return script;
}

}  // namespace pennywhistle::desktop
