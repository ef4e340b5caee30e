#pragma once
// The command-line parser of the hosts.

// CLI11's string splitting trips GCC's null-dereference analysis once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop
