/*
 * Walks a mailto address's query one parameter at a time, splitting on "&" and taking each name up
 * to "=". It reports whether any decoded name asks for an attachment.
 */
#include "desktop/shell/mail_attachment.h"

#include <string>

#include "core/ascii.h"
#include "desktop/shell/percent_decoding.h"

namespace pennywhistle::desktop {

bool asks_to_attach_a_file(std::string_view address) {
  const auto question = address.find('?');
  if (!core::starts_with_ignore_ascii_case(address, "mailto:") ||
      question == std::string_view::npos) {
    return false;
  }
  std::string_view rest = address.substr(question + 1);
  while (true) {
    const auto ampersand = rest.find('&');
    const std::string_view parameter = rest.substr(0, ampersand);
    // Decoding the name first catches spellings such as "%61ttach". A parameter without "=" is its
    // whole text, so a bare "attach" counts too.
    const std::string name = percent_decode(parameter.substr(0, parameter.find('=')));
    if (core::equals_ignore_ascii_case(name, "attach") ||
        core::equals_ignore_ascii_case(name, "attachment")) {
      return true;
    }
    if (ampersand == std::string_view::npos) {
      return false;
    }
    rest.remove_prefix(ampersand + 1);
  }
}

}  // namespace pennywhistle::desktop
