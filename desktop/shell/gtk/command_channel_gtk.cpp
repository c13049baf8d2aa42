#include <jsc/jsc.h>

#include <memory>
#include <string>
#include <string_view>

#include "desktop/shell/app_scheme.h"
#include "desktop/shell/command_channel.h"
#include "desktop/shell/gtk/gtk_parts.h"

namespace pennywhistle::desktop {

namespace {

constexpr char handler_name[] = "pennywhistle";

struct UnrefDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using JsValue = std::unique_ptr<JSCValue, UnrefDeleter>;

struct BytesDeleter {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using Bytes = std::unique_ptr<GBytes, BytesDeleter>;

JsValue property(JSCValue* object, const char* name) {
  return JsValue(jsc_value_object_get_property(object, name));
}

// The member's text whole, or null when it is no string. The plain conversion to a C string ends
// at a NUL and at a lone surrogate, which UTF-8 cannot hold: "diagnostics\u0000junk" would run
// diagnostics. Here a NUL stays and a lone surrogate becomes U+FFFD. The message lives in a
// context of the shell's own, which no page script reaches, so its toWellFormed is the built-in.
Bytes string_property(JSCValue* object, const char* name) {
  const JsValue value = property(object, name);
  if (!jsc_value_is_string(value.get())) {
    return nullptr;
  }
  const JsValue whole(jsc_value_object_invoke_method(value.get(), "toWellFormed", G_TYPE_NONE));
  return Bytes(whole && jsc_value_is_string(whole.get()) ? jsc_value_to_string_as_bytes(whole.get())
                                                         : nullptr);
}

std::string_view text_of(const Bytes& bytes) {
  gsize size = 0;
  const void* data = g_bytes_get_data(bytes.get(), &size);
  return {static_cast<const char*>(data), size};
}

// The page posts {command, argsJson, key}, every member a string; anything else is refused before
// it reaches a command.
CommandAnswer answer_message(const ChannelEnds& ends, JSCValue* message) {
  if (!jsc_value_is_object(message)) {
    return {false, "the call is not an object"};
  }
  const Bytes command = string_property(message, "command");
  const Bytes key = string_property(message, "key");
  const Bytes arguments_json = string_property(message, "argsJson");
  if (!command || !key || !arguments_json) {
    return {false, "the call lacks its command, its key or its arguments as JSON text"};
  }
  const char* page = webkit_web_view_get_uri(ends.web_view);
  return answer_channel_call(
      *ends.builder, *ends.context, open_with_system,
      {page ? page : "", text_of(key), text_of(command), text_of(arguments_json)},
      ends.answer_limit);
}

// The answer text is handed over, not copied: the page's string is made straight from it, and the
// text is freed as soon as that string exists, before WebKit copies it into the reply.
JsValue answer_value(JSCContext* js, CommandAnswer answer) {
  JsValue result(jsc_value_new_object(js, nullptr, nullptr));
  const JsValue ok(jsc_value_new_boolean(js, answer.ok));
  GBytes* text_bytes = bytes_taking(std::move(answer.text));
  const JsValue text(jsc_value_new_string_from_bytes(js, text_bytes));
  g_bytes_unref(text_bytes);
  jsc_value_object_set_property(result.get(), "ok", ok.get());
  jsc_value_object_set_property(result.get(), "text", text.get());
  return result;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  const JsValue result =
      answer_value(jsc_value_get_context(message),
                   answer_message(*static_cast<const ChannelEnds*>(data), message));
  webkit_script_message_reply_return_value(reply, result.get());
  return TRUE;
}

void add_page_script(WebKitUserContentManager* content, const std::string& source) {
  const std::string pattern = std::string(app_scheme) + "://*/*";
  const char* const allowed[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

}  // namespace

void install_command_channel(WebKitUserContentManager* content, ChannelEnds& ends) {
  add_page_script(content, ends.builder->invoke_script);
  for (const Plugin& plugin : ends.builder->plugins) {
    if (!plugin.page_script.empty()) {
      add_page_script(content, std::string(plugin.page_script));
    }
  }
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler_name,
                                                                         nullptr);
  g_signal_connect(content, "script-message-with-reply-received::pennywhistle",
                   G_CALLBACK(on_message), &ends);
}

}  // namespace pennywhistle::desktop
