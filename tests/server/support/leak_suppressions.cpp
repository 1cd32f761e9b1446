// What the leak checker of the sanitizer build leaves alone in the server's
// tests: libpqxx 6.4 drops one of libpq's results when a connection breaks
// while it asks the server's encoding (the test of a database that goes
// away under the server). Read by the leak checker only; unused elsewhere.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpqxx-6.4.so\n";
}
