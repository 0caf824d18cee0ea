// SPDX-License-Identifier: GPL-3.0-or-later
// Where the astronomy writes its few texts: the sexagesimal output of WriteDms
// and the one-line warnings of the solvers and of the Moon. The library knows
// nothing of the screen, so the caller hands in whatever receives the text.
#pragma once

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>

// A non-owning reference to a callable taking std::string_view, as cheap to
// pass as two pointers. Like std::string_view it must not outlive what it
// refers to: pass it down a call, never keep it. The text is code page 437.
class TextSink {
 public:
  using Function = void(std::string_view);

  // A plain function, e.g. the screen's Write.
  TextSink(Function* function) noexcept  // NOLINT: converts like a function pointer
      : target_{.function = function}, call_([](Target target, std::string_view text) { target.function(text); }) {}

  // Any other callable, a lambda collecting into a string for instance.
  template <typename F>
  requires(std::invocable<F&, std::string_view> && !std::same_as<std::remove_cvref_t<F>, TextSink> &&
           !std::is_function_v<std::remove_reference_t<F>>) TextSink(F&& receiver)
  noexcept  // NOLINT: converts like a function_ref
      : target_{.object = const_cast<void*>(static_cast<const void*>(std::addressof(receiver)))},
        call_([](Target target, std::string_view text) {
          (*static_cast<std::remove_reference_t<F>*>(target.object))(text);
        }) {}

  void operator()(std::string_view text) const { call_(target_, text); }

 private:
  union Target {
    void* object;
    Function* function;
  };
  Target target_;
  void (*call_)(Target, std::string_view);
};
