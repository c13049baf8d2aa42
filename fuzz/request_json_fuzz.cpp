// Any bytes as the request text of convert_payload and of batch_process, through the command
// handler as the window calls it: read, converted and written, or refused with the command's own
// prefix. Nothing else may come back.
#include <string>

#include "desktop/commands/command_handler.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/page_request.h"

namespace {

void call_and_check(std::string_view command, std::string_view key, std::string_view text,
                    std::string_view refusal_prefix) {
  using namespace pennywhistle;
  const desktop::CallOutcome call =
      desktop::call_command(command, test_support::arguments_with(key, text));
  const desktop::CommandAnswer& answer = call.answer;
  const std::string argument_refusal = "invalid args `" + std::string(key) + "`";
  const bool clean = answer.ok || answer.text.starts_with(refusal_prefix) ||
                     answer.text.starts_with("Parse error: ") ||
                     answer.text.starts_with(argument_refusal);
  if (!call.handled || call.answers != 1 || !clean) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pennywhistle::fuzz::as_text(data, size);
  call_and_check("convert_payload", "requestJson", text, "Invalid request JSON: ");
  call_and_check("batch_process", "requestsJson", text, "Invalid batch JSON: ");
  return 0;
}
