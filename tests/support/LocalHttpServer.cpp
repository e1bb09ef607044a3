/*
 * Runs an httplib server on its own thread and counts the requests that reach it. A test registers
 * handlers through server(), calls Start, and builds addresses with Url, which needs the port that
 * Start obtained. The destructor raises stopping_, which Pause polls, then stops the server and
 * joins the thread.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

LocalHttpServer::LocalHttpServer() {
    server_.set_tcp_nodelay(true);
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++requests_;
        // Unhandled passes the request on to the registered handlers, so counting does not change
        // the answer.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LocalHttpServer::~LocalHttpServer() {
    // Set before the join, so a handler waiting in Pause returns early instead of holding up the
    // destructor.
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

bool LocalHttpServer::Start() {
    // Binding on the calling thread makes port_ known before the listening thread starts.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        ADD_FAILURE() << "the test server could not bind to 127.0.0.1";
        return false;
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_.is_running()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "the test server did not start listening";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool LocalHttpServer::Pause(std::chrono::milliseconds duration) const {
    auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping_) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
}

int LocalHttpServer::ClosedPort() {
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // The zeroed address has port 0, which asks the system to pick one; getsockname then reads
    // which it was. If either call fails the result is 0.
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}
