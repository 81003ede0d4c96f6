# VELTRANO_SANITIZE instruments the whole build with one sanitizer:
#   address (or ON): AddressSanitizer and UndefinedBehaviorSanitizer, every report fatal;
#   thread: ThreadSanitizer; every test runs through tests/tsan/run-under-tsan, which fails it
#           on reports about our code and leaves out those about Qt's own threads (Debian's Qt
#           is not instrumented, so its hand-offs look racy);
#   OFF: no sanitizer.
set(VELTRANO_SANITIZE OFF CACHE STRING
    "Sanitizer to build with: address (ASan + UBSan), thread (TSan) or OFF")
set_property(CACHE VELTRANO_SANITIZE PROPERTY STRINGS OFF address thread)

string(TOLOWER "${VELTRANO_SANITIZE}" veltrano_sanitizer)
if(veltrano_sanitizer MATCHES "^(address|on)$")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(veltrano_sanitizer STREQUAL "thread")
  add_compile_options(-fsanitize=thread)
  add_link_options(-fsanitize=thread)
  # The launcher of every test program, test discovery included.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/tsan/run-under-tsan)
elseif(VELTRANO_SANITIZE)
  message(FATAL_ERROR "VELTRANO_SANITIZE is address, thread or OFF, not '${VELTRANO_SANITIZE}'")
endif()
