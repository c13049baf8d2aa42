#include "desktop/shell/system_handoff.h"

#include <algorithm>
#include <string>

#include "core/ascii.h"
#include "desktop/shell/percent_decoding.h"

namespace pennywhistle::desktop {

namespace {

constexpr std::string_view mail_fields[] = {"to", "cc", "bcc", "subject", "body"};

bool holds_control_character(std::string_view text) {
  return std::ranges::any_of(
      text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; });
}

bool names_a_mail_field(std::string_view name) {
  const std::string decoded = percent_decode_fully(name);
  return std::ranges::any_of(mail_fields, [&](std::string_view field) {
    return core::equals_ignore_ascii_case(decoded, field);
  });
}

// True when `keep` holds for each part of `text` between the `separators`.
template <typename Keep>
bool every_part(std::string_view text, std::string_view separators, Keep keep) {
  while (true) {
    const auto end = text.find_first_of(separators);
    if (!keep(text.substr(0, end))) {
      return false;
    }
    if (end == std::string_view::npos) {
      return true;
    }
    text.remove_prefix(end + 1);
  }
}

bool is_mail_field_pair(std::string_view pair) {
  const auto equals = pair.find('=');
  return equals != std::string_view::npos && names_a_mail_field(pair.substr(0, equals)) &&
         pair.find_first_of("?;", equals) == std::string_view::npos;
}

// A part without "=" names nothing a mail program could fill in.
bool names_no_other_field(std::string_view part) {
  const auto equals = part.find('=');
  return equals == std::string_view::npos || names_a_mail_field(part.substr(0, equals));
}

}  // namespace

bool may_hand_to_system(std::string_view address) {
  if (holds_control_character(address)) {
    return false;
  }
  if (!core::starts_with_ignore_ascii_case(address, "mailto:")) {
    return true;
  }
  const std::string_view before_fragment = address.substr(0, address.find('#'));
  const auto question = before_fragment.find('?');
  if (question != std::string_view::npos &&
      !every_part(before_fragment.substr(question + 1), "&", is_mail_field_pair)) {
    return false;
  }
  const std::string decoded = percent_decode_fully(address);
  const auto recipients_end = decoded.find_first_of("?;&");
  return recipients_end == std::string::npos ||
         every_part(std::string_view(decoded).substr(recipients_end + 1), "?;&",
                    names_no_other_field);
}

}  // namespace pennywhistle::desktop
