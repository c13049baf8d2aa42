// A JavaScriptCore context for running the page scripts in tests, without a web view or display.
#pragma once

#include <gtest/gtest.h>
#include <jsc/jsc.h>

#include <string>
#include <string_view>

namespace pennywhistle::desktop {

class JsContext {
 public:
  JsContext() : context_(jsc_context_new()) {}
  ~JsContext() { g_object_unref(context_); }
  JsContext(const JsContext&) = delete;
  JsContext& operator=(const JsContext&) = delete;

  // The value's text; an exception fails the test. Promise jobs run before the next evaluation.
  std::string evaluate(std::string_view code) {
    JSCValue* value = jsc_context_evaluate(context_, code.data(), static_cast<gssize>(code.size()));
    if (JSCException* exception = jsc_context_get_exception(context_)) {
      ADD_FAILURE() << jsc_exception_get_message(exception);
      jsc_context_clear_exception(context_);
    }
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(value);
    return result;
  }

 private:
  JSCContext* context_;
};

}  // namespace pennywhistle::desktop
