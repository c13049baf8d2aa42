/*
 * Runs work on a new named pthread with a chosen stack size and joins it before returning, so the
 * caller blocks until the work ends. The join is what lets the start record and the work stay on
 * the caller's stack and be passed by address.
 */
#include "desktop/platform/thread.h"

#include <pthread.h>

#include <cstring>

namespace pennywhistle::desktop {

namespace {

struct ThreadStart {
  std::string name;
  const std::function<void()>* work;
};

// The argument points into run_on_own_thread's frame, which lives until the join.
void* start(void* argument) {
  const auto* thread_start = static_cast<const ThreadStart*>(argument);
  // Linux takes at most 15 bytes of a thread's name.
  pthread_setname_np(pthread_self(), thread_start->name.substr(0, 15).c_str());
  (*thread_start->work)();
  return nullptr;
}

}  // namespace

std::expected<void, std::string> run_on_own_thread(std::string_view name, std::size_t stack_bytes,
                                                   const std::function<void()>& work) {
  ThreadStart thread_start{std::string(name), &work};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, start, &thread_start);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    return std::unexpected(std::string(std::strerror(error)));
  }
  // The join keeps thread_start and work alive for the whole of start.
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace pennywhistle::desktop
