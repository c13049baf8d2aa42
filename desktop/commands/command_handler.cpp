/*
 * Dispatches the page's four commands by exact name, running each inside a guard that turns any
 * std::exception into an internal-error answer, and answers through the call's responder once.
 * Conversions and batches are held to the caller's answer limit twice. First, a budget that the
 * core consults with each rules preview can refuse before the work finishes. Then, after the work,
 * a cheap size bound, or an exact measurement when the bound is too high, refuses an answer that
 * would not fit before any byte is written or streamed. collect_answer and call_command wrap the
 * handler with a responder that records and counts answers.
 */
#include "desktop/commands/command_handler.h"

#include <exception>
#include <expected>

#include "core/error.h"
#include "core/pipeline.h"
#include "desktop/commands/answer_limit.h"
#include "desktop/commands/bug_bundle.h"
#include "desktop/commands/command_arguments.h"
#include "desktop/commands/diagnostics.h"
#include "desktop/json/answer_estimate.h"
#include "desktop/json/request_reader.h"
#include "desktop/json/result_writer.h"

namespace pennywhistle::desktop {

namespace {

constexpr std::string_view convert_payload = "convert_payload";
constexpr std::string_view batch_process = "batch_process";
constexpr std::string_view diagnostics = "diagnostics";
constexpr std::string_view export_bug_bundle = "export_bug_bundle";

// Large enough that handing a piece on costs little, small enough to stay in the caches.
constexpr std::size_t answer_piece_bytes = std::size_t{64} << 10;

CommandAnswer success(std::string text) {
  return CommandAnswer{true, std::move(text)};
}
CommandAnswer failure(std::string text) {
  return CommandAnswer{false, std::move(text)};
}

[[nodiscard]] std::expected<core::ConversionRequest, std::string> read_request(
    const CommandCall& call) {
  // A missing or non-string requestJson keeps the argument reader's "invalid args" text; only a
  // parse failure of the request itself gets the "Invalid request JSON: " prefix.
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

[[nodiscard]] std::expected<std::vector<core::ConversionRequest>, std::string> read_requests(
    const CommandCall& call) {
  // As read_request, for the list under requestsJson, with the prefix "Invalid batch JSON: " on
  // parse failures only.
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

CommandAnswer run_convert_payload(const CommandCall& call, const CommandEnvironment& environment) {
  const auto request = read_request(call);
  if (!request) {
    return failure(request.error());
  }
  AnswerBudget budget(call.answer_limit);
  // A single conversion has nothing already committed to its answer, so the budget is asked with 0
  // bytes before each preview.
  const auto result = core::convert(
      *request, environment.core,
      [&budget](const core::RulesPreview& preview) { return budget.admit(0, preview); });
  // A budget refusal is answered ahead of any error the core returned.
  if (budget.refusal()) {
    return failure(*budget.refusal());
  }
  if (!result) {
    return failure(core::describe_error(result.error()));
  }
  // Measured before anything is sent: a streamed answer cannot be taken back. Measuring costs
  // nearly as much as writing, so it is left out where the texts' lengths alone show the answer
  // fits.
  std::size_t size = result_size_bounds(*result).most;
  // For example, with a limit of 1000 and a bound of 1200, the exact size is measured; if that
  // size is 950, the call goes on and 950 bytes are reserved, and if it is 1050, the call is
  // refused.
  if (size > call.answer_limit) {
    size = conversion_result_size(*result);
    if (size > call.answer_limit) {
      return failure(answer_too_long(size, call.answer_limit));
    }
  }
  // Streaming sends the text in 64 KiB pieces and answers success with an empty text. The size
  // check above is what keeps an over-long answer from being partly sent.
  if (call.success_pieces) {
    stream_conversion_result(*result, answer_piece_bytes, call.success_pieces);
    return success({});
  }
  // At most the limit; room reserved beyond what the text takes is never touched.
  std::string answer;
  answer.reserve(size);
  write_conversion_result(answer, *result);
  return success(std::move(answer));
}

CommandAnswer run_batch_process(const CommandCall& call, const CommandEnvironment& environment) {
  const auto requests = read_requests(call);
  if (!requests) {
    return failure(requests.error());
  }
  // The batch's answer holds all its results, so they share one budget.
  AnswerBudget budget(call.answer_limit);
  // The tally remembers how many results and failures it has counted, so each call with the
  // growing batch only adds the new ones. Its least bound is the part of the answer already
  // committed when the budget judges the next preview.
  BatchSizeTally tally;
  const auto batch =
      core::run_batch(*requests, environment.core,
                      [&](const core::BatchResult& so_far, const core::RulesPreview& preview) {
                        return budget.admit(tally.add(so_far).least, preview);
                      });
  if (budget.refusal()) {
    return failure(*budget.refusal());
  }
  // As for one conversion: measured only when the bound does not show that it fits.
  std::size_t size = tally.add(batch).most;
  if (size > call.answer_limit) {
    size = batch_result_size(batch);
    if (size > call.answer_limit) {
      return failure(answer_too_long(size, call.answer_limit));
    }
  }
  std::string answer;
  answer.reserve(size);
  write_batch_result(answer, batch);
  return success(std::move(answer));
}

CommandAnswer run_diagnostics(const CommandEnvironment& environment) {
  std::string answer;
  write_diagnostics_report(answer, build_diagnostics_report(environment.core));
  return success(std::move(answer));
}

CommandAnswer run_export_bug_bundle(const CommandCall& call,
                                    const CommandEnvironment& environment) {
  const auto text = read_string_argument(call, "resultJson");
  if (!text) {
    return failure(text.error());
  }
  // The file name takes its time from the environment's clock, so a test clock fixes the name. The
  // success text is the full path that was written.
  auto path = save_bug_bundle(*text, environment.temporary_folder, environment.core.now());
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

// Names are compared exactly and are case-sensitive. An unknown name returns false before respond
// is touched, leaving the answer to the shell. A known name responds once, after run_guarded has
// produced its answer.
bool command_handler(const CommandCall& call, const CommandEnvironment& environment) {
  CommandAnswer answer;
  if (call.command == convert_payload) {
    answer = run_guarded([&] { return run_convert_payload(call, environment); });
  } else if (call.command == batch_process) {
    answer = run_guarded([&] { return run_batch_process(call, environment); });
  } else if (call.command == diagnostics) {
    answer = run_guarded([&] { return run_diagnostics(environment); });
  } else if (call.command == export_bug_bundle) {
    answer = run_guarded([&] { return run_export_bug_bundle(call, environment); });
  } else {
    return false;
  }
  call.respond(std::move(answer));
  return true;
}

bool command_handler(const CommandCall& call) {
  // A fresh system environment for each call means the temporary folder is read from the process
  // environment again at every call.
  return command_handler(call, system_command_environment());
}

CallOutcome collect_answer(const std::function<bool(const CommandCall&)>& handler,
                           std::string_view command, std::string_view arguments_json,
                           std::size_t answer_limit) {
  // The responder holds outcome by reference, so the handler must answer before returning. The
  // answer count lets a caller check for exactly one answer. With success_pieces null, conversions
  // answer whole.
  CallOutcome outcome;
  outcome.handled = handler(CommandCall{
      .command = command,
      .arguments_json = arguments_json,
      .respond =
          [&outcome](CommandAnswer answer) {
            ++outcome.answers;
            outcome.answer = std::move(answer);
          },
      .success_pieces = nullptr,
      .answer_limit = answer_limit,
  });
  return outcome;
}

CallOutcome call_command(std::string_view command, std::string_view arguments_json,
                         const CommandEnvironment& environment, std::size_t answer_limit) {
  return collect_answer(
      [&environment](const CommandCall& call) { return command_handler(call, environment); },
      command, arguments_json, answer_limit);
}

std::string command_not_found(std::string_view command) {
  std::string text = "Command ";
  text.append(command).append(" not found");
  return text;
}

}  // namespace pennywhistle::desktop
