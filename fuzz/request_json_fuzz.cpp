// Any bytes as the request text of convert_payload and of batch_process, through the command
// handler as the window calls it: read, converted and written, or refused with the command's own
// prefix. Nothing else may come back.
#include "fuzz/command_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = pennywhistle::fuzz::as_text(data, size);
  pennywhistle::fuzz::call_and_check("convert_payload", "requestJson", text,
                                     "Invalid request JSON: ");
  pennywhistle::fuzz::call_and_check("batch_process", "requestsJson", text, "Invalid batch JSON: ");
  return 0;
}
