#pragma once

#include "DocumentSession.h"
#include "ui/common/WindowCascade.h"

#include <memory>
#include <type_traits>

// Makes a window of the document with `make` (which returns it, new and without a parent) and
// brings it to the front, one cascade step on from any other window of the document that
// stands where it would open. Making it goes through the session's error boundary: a failure is
// shown in one alert on the document's window, and null returned.
template <class Make>
auto openInFront(DocumentSession& session, Make&& make) -> std::invoke_result_t<Make&> {
  using Window = std::remove_pointer_t<std::invoke_result_t<Make&>>;
  Window* opened = nullptr;
  session.guarded([&] {
    std::unique_ptr<Window> window(make());
    cascadeOver(*window, session.windows());
    window->show();
    window->raise();
    window->activateWindow();
    opened = window.release();
  });
  return opened;
}
