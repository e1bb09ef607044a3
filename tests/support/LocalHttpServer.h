// An HTTP server on 127.0.0.1 for one test, on a port the system picks. Its
// handlers run on the server's threads; slow ones wait in small steps and
// give up once the server is stopping, so a test never hangs on them.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& server() { return server_; }
    // Begins listening; false (and a test failure) when it could not.
    bool Start();
    std::string Url(const std::string& path) const;
    int requests() const { return requests_.load(); }
    // Sleeps up to `duration`, less when the server is stopping; false then.
    bool Pause(std::chrono::milliseconds duration) const;

    // A port on 127.0.0.1 where nothing listens (bound, then closed again).
    static int ClosedPort();

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stopping_{false};
};
