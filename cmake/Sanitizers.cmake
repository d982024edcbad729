# QUORVEL_SANITIZE=ON builds everything (libraries, app, sandbox, tests) with
# AddressSanitizer and UndefinedBehaviorSanitizer. Any report fails the test
# that caused it; see README.md for how to run the suite this way.
option(QUORVEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

set(QUORVEL_SANITIZER_ENV "")
if(QUORVEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(QUORVEL_SANITIZER_ENV
    "ASAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/asan.supp:detect_leaks=0:abort_on_error=0:halt_on_error=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
