#pragma once
// Binds an httplib server for many clients at once: replies leave without
// waiting to be coalesced (TCP_NODELAY), and the queue of connections not
// yet accepted is the system's longest, not httplib's five, which would drop
// a burst of new connections (each then waits a second to try again).

#include <httplib.h>

#include <string>

namespace pw::server {

// Binds `server` to `host`:`port` (0: any free port); returns the port, or
// -1 when it cannot bind.
int BindServer(httplib::Server& server, const std::string& host, int port);

}  // namespace pw::server
