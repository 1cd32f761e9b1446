/*
 * Binds the server's socket ahead of serving, using the socket-options callback to learn which
 * socket httplib opened, so that its queue can be lengthened afterwards.
 */
#include "server/http/listen.hpp"

#include <sys/socket.h>

namespace pw::server {

int BindServer(httplib::Server& server, const std::string& host, int port) {
    socket_t listening = INVALID_SOCKET;
    server.set_tcp_nodelay(true);
    server.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    int bound = -1;
    if (port == 0)
        bound = server.bind_to_any_port(host);
    else if (server.bind_to_port(host, port))
        bound = port;
    // Listening again on a listening socket sets its queue's length.
    if (bound >= 0 && listening != INVALID_SOCKET) ::listen(listening, SOMAXCONN);
    // The callback above refers to a local variable, so it must be replaced before this function
    // returns.
    server.set_socket_options(httplib::default_socket_options);
    return bound;
}

}  // namespace pw::server
