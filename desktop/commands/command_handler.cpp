#include "desktop/commands/command_handler.h"

#include <exception>
#include <expected>
#include <variant>

#include "core/error.h"
#include "core/pipeline.h"
#include "desktop/commands/bug_bundle.h"
#include "desktop/commands/diagnostics.h"
#include "desktop/json/found_description.h"
#include "desktop/json/json_value.h"
#include "desktop/json/request_reader.h"
#include "desktop/json/result_writer.h"

namespace pennywhistle::desktop {

namespace {

constexpr std::string_view convert_payload = "convert_payload";
constexpr std::string_view batch_process = "batch_process";
constexpr std::string_view diagnostics = "diagnostics";
constexpr std::string_view export_bug_bundle = "export_bug_bundle";

CommandAnswer success(std::string text) {
  return CommandAnswer{true, std::move(text)};
}
CommandAnswer failure(std::string text) {
  return CommandAnswer{false, std::move(text)};
}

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

// The decoded text of the string argument `key`, or the shell's refusal of the call.
std::expected<std::string, std::string> read_string_argument(const CommandCall& call,
                                                             std::string_view key) {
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
  const auto member = object != nullptr ? object->find(key) : JsonObject::iterator{};
  if (object == nullptr || member == object->end()) {
    std::string reason = "command ";
    reason.append(call.command).append(" missing required key ").append(key);
    return refuse(reason);
  }
  if (auto* text = std::get_if<std::string>(&member->second.data)) {
    return std::move(*text);
  }
  return refuse(invalid_type_message(describe_found(member->second), "a string"));
}

std::expected<core::ConversionRequest, std::string> read_request(const CommandCall& call) {
  const auto text = read_string_argument(call, "requestJson");
  if (!text) {
    return std::unexpected(text.error());
  }
  auto request = parse_conversion_request(*text);
  if (!request) {
    return std::unexpected("Invalid request JSON: " + request.error());
  }
  return request;
}

std::expected<std::vector<core::ConversionRequest>, std::string> read_requests(
    const CommandCall& call) {
  const auto text = read_string_argument(call, "requestsJson");
  if (!text) {
    return std::unexpected(text.error());
  }
  auto requests = parse_conversion_request_list(*text);
  if (!requests) {
    return std::unexpected("Invalid batch JSON: " + requests.error());
  }
  return requests;
}

CommandAnswer run_convert_payload(const CommandCall& call) {
  const auto request = read_request(call);
  if (!request) {
    return failure(request.error());
  }
  const auto result = core::convert(*request);
  if (!result) {
    return failure(core::describe_error(result.error()));
  }
  std::string answer;
  answer.reserve(estimated_result_size(*result));
  write_conversion_result(answer, *result);
  return success(std::move(answer));
}

CommandAnswer run_batch_process(const CommandCall& call) {
  const auto requests = read_requests(call);
  if (!requests) {
    return failure(requests.error());
  }
  const auto batch = core::run_batch(*requests);
  std::size_t room = 64;
  for (const auto& result : batch.results) {
    room += estimated_result_size(result);
  }
  std::string answer;
  answer.reserve(room);
  write_batch_result(answer, batch);
  return success(std::move(answer));
}

CommandAnswer run_diagnostics() {
  std::string answer;
  write_diagnostics_report(answer, build_diagnostics_report());
  return success(std::move(answer));
}

CommandAnswer run_export_bug_bundle(const CommandCall& call) {
  const auto text = read_string_argument(call, "resultJson");
  if (!text) {
    return failure(text.error());
  }
  auto path = save_bug_bundle(*text);
  if (!path) {
    return failure(std::move(path.error()));
  }
  return success(std::move(*path));
}

// Every failure reaches the page as one text, even one the core did not expect.
template <typename Command>
CommandAnswer run_guarded(Command command) {
  try {
    return command();
  } catch (const std::exception& error) {
    return failure(core::describe_error(core::CoreError{core::ErrorKind::Internal, error.what()}));
  }
}

}  // namespace

bool command_handler(const CommandCall& call) {
  CommandAnswer answer;
  if (call.command == convert_payload) {
    answer = run_guarded([&] { return run_convert_payload(call); });
  } else if (call.command == batch_process) {
    answer = run_guarded([&] { return run_batch_process(call); });
  } else if (call.command == diagnostics) {
    answer = run_guarded(run_diagnostics);
  } else if (call.command == export_bug_bundle) {
    answer = run_guarded([&] { return run_export_bug_bundle(call); });
  } else {
    return false;
  }
  call.respond(std::move(answer));
  return true;
}

std::string command_not_found(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not found");
  return text;
}

}  // namespace pennywhistle::desktop
