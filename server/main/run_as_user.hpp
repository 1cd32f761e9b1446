#pragma once
// Both programs refuse to run as root: they read what players send, and a
// fault in them must not own the machine.

#include <unistd.h>

#include <iostream>

namespace pw::server {

inline bool RefuseRoot(const char* program) {
    if (geteuid() != 0) return false;
    std::cerr << program
              << ": refusing to run as root; start it as an ordinary user "
                 "(scripts/serve.sh does so when started as root)\n";
    return true;
}

}  // namespace pw::server
