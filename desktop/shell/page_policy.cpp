#include "desktop/shell/page_policy.h"

#include "desktop/shell/app_scheme.h"

namespace pennywhistle::desktop {

std::string request_filter_rules() {
  // The origin holds only letters, ":" and "/", none of them special in a rule's pattern; the "/"
  // after it keeps "pennywhistle://localhost.example/" out.
  std::string rules = R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}},)";
  rules += R"({"trigger":{"url-filter":"^)";
  rules += app_origin;
  rules += R"(/"},"action":{"type":"ignore-previous-rules"}}])";
  return rules;
}

}  // namespace pennywhistle::desktop
