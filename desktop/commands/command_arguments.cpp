/*
 * Reads one string argument out of a call's JSON arguments and turns each way it can fail into the
 * shell's refusal text. The argument text is parsed whole, and the named member is looked up in
 * the top-level object. A member of another type is described by the visitor, so the refusal says
 * what was found instead of a string.
 */
#include "desktop/commands/command_arguments.h"

#include <variant>

#include "desktop/json/found_description.h"
#include "desktop/json/json_value.h"

namespace pennywhistle::desktop {

namespace {

// Maps each alternative of the value's variant to its found-description text. The three number
// alternatives are rewrapped as a JsonNumber of the matching kind so that all go through
// describe_found_number. Arrays and objects are described by kind alone, never by content.
std::string describe_found(const JsonValue& value) {
  struct Describe {
    std::string operator()(std::nullptr_t) const { return std::string(found_null); }
    std::string operator()(bool flag) const { return describe_found_boolean(flag); }
    std::string operator()(std::uint64_t number) const {
      return describe_found_number(
          JsonNumber{.kind = JsonNumber::Kind::unsigned_integer, .unsigned_value = number});
    }
    std::string operator()(std::int64_t number) const {
      return describe_found_number(
          JsonNumber{.kind = JsonNumber::Kind::negative_integer, .negative_value = number});
    }
    std::string operator()(double number) const {
      return describe_found_number(
          JsonNumber{.kind = JsonNumber::Kind::floating, .floating_value = number});
    }
    std::string operator()(const std::string& text) const { return describe_found_string(text); }
    std::string operator()(const JsonArray&) const { return std::string(found_sequence); }
    std::string operator()(const JsonObject&) const { return std::string(found_map); }
  };
  return std::visit(Describe{}, value.data);
}

}  // namespace

std::expected<std::string, std::string> read_string_argument(const CommandCall& call,
                                                             std::string_view key) {
  // Every failure below goes through this, including a parse error of the whole argument text, so
  // the refusal names the key that was asked for even when the text was not JSON at all.
  const auto refuse = [&](std::string_view reason) {
    std::string text = "invalid args `";
    text.append(key).append("` for command `").append(call.command).append("`: ").append(reason);
    return std::unexpected(std::move(text));
  };
  auto arguments = parse_json_value(call.arguments_json);
  if (!arguments) {
    return refuse(arguments.error());
  }
  auto* object = std::get_if<JsonObject>(&arguments->data);
  // The default iterator is only made when there is no object, and the null test below then
  // short-circuits, so it is never compared with an end().
  const auto member = object != nullptr ? object->find(key) : JsonObject::iterator{};
  // Arguments that are valid JSON but not an object, such as "[]" or "5", get the same missing-key
  // reason as an object without the key.
  if (object == nullptr || member == object->end()) {
    std::string reason = "command ";
    reason.append(call.command).append(" missing required key ").append(key);
    return refuse(reason);
  }
  if (auto* text = std::get_if<std::string>(&member->second.data)) {
    // The string is moved out of the parsed value, which is dropped on return.
    return std::move(*text);
  }
  return refuse(invalid_type_message(describe_found(member->second), "a string"));
}

}  // namespace pennywhistle::desktop
