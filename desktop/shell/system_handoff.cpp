#include "desktop/shell/system_handoff.h"

#include <algorithm>
#include <string>

#include "core/ascii.h"
#include "core/utf8.h"
#include "desktop/shell/percent_decoding.h"

namespace pennywhistle::desktop {

namespace {

constexpr std::string_view mail_fields[] = {"to", "cc", "bcc", "subject", "body"};

// Well-formed UTF-8 without a character that controls or breaks a line: C0, DEL, C1 (NEL among
// them), U+2028 and U+2029. Invalid bytes count too, since a program may read them as Latin-1.
bool is_plain_text(std::string_view text) {
  std::size_t length = 0;
  for (; !text.empty(); text.remove_prefix(length)) {
    const auto code = core::decode_utf8_character(text, length);
    if (!code || *code < 0x20 || (*code >= 0x7f && *code <= 0x9f) || *code == 0x2028 ||
        *code == 0x2029) {
      return false;
    }
  }
  return true;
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

// A mail program may write every field but the body into a header block, where a line break or
// other control starts a header of the caller's choosing. Read as a program that decodes first
// would split it, a pair is body from its start for as long as each of its parts naming a field
// names body; all the rest must be plain, however often it is decoded.
bool is_plain_outside_the_body(std::string_view pair) {
  bool in_body = true;
  bool first = true;
  return every_part(percent_decode_fully(pair), "?;&", [&](std::string_view part) {
    const auto equals = part.find('=');
    if (equals != std::string_view::npos) {
      in_body = in_body && core::equals_ignore_ascii_case(part.substr(0, equals), "body");
    } else if (first) {
      in_body = false;
    }
    first = false;
    return in_body || is_plain_text(part);
  });
}

// The recipients, and every pair of the query up to the address's end (for a program that reads
// past the "#").
bool header_fields_are_plain(std::string_view address) {
  const auto question = address.find('?');
  return is_plain_text(percent_decode_fully(address.substr(0, question))) &&
         (question == std::string_view::npos ||
          every_part(address.substr(question + 1), "&", is_plain_outside_the_body));
}

}  // namespace

bool may_hand_to_system(std::string_view address) {
  if (!is_plain_text(address)) {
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
  if (!header_fields_are_plain(address)) {
    return false;
  }
  const std::string decoded = percent_decode_fully(address);
  const auto recipients_end = decoded.find_first_of("?;&");
  return recipients_end == std::string::npos ||
         every_part(std::string_view(decoded).substr(recipients_end + 1), "?;&",
                    names_no_other_field);
}

}  // namespace pennywhistle::desktop
