# Fuzz targets of the readers that take outside bytes (tests/fuzz/), with libFuzzer: clang only,
# off by default. Everything is built with coverage for the fuzzer and with AddressSanitizer and
# UBSan, so that a finding stops at its fault.
option(PLUMVALE_FUZZ "Build the libFuzzer targets in tests/fuzz (clang)" OFF)
if(PLUMVALE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PLUMVALE_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
