#include "desktop/shell/app_scheme.h"

namespace pennywhistle::desktop {

std::string app_page_address(std::string_view page) {
  std::string address(app_origin);
  address += '/';
  if (page != "index.html") {
    address += page;
  }
  return address;
}

bool is_app_address(std::string_view address) {
  if (!address.starts_with(app_origin)) {
    return false;
  }
  // The origin must end here: "pennywhistle://localhost.example/" or "...localhost:80/" is not it.
  const std::string_view rest = address.substr(app_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace pennywhistle::desktop
