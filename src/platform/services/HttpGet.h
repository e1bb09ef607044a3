// One plain HTTP GET, done outside the frame loop. Every request is bounded:
// a connect time-out, a deadline over the whole exchange (a server that
// drips its answer byte by byte still ends on time), a body size limit, and
// no redirects. The answer always comes back once, on the main thread, in a
// later frame; with the device offline nothing is sent at all.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/OutsideWork.h"

enum class HttpOutcome {
    Ok,           // a 2xx answer with its whole body
    HttpError,    // any other status (redirects included); the body is read as for Ok
    TimedOut,     // no connection within the connect time-out, or the deadline passed
    TooLarge,     // the body (announced or received) is over the limit
    Offline,      // the device has no network: nothing was sent
    Cancelled,    // the run was reset or quit before the answer came
    BadAddress,   // not an http(s) address this client will ask
    Unreachable,  // refused, reset, or the name did not resolve
};

const char* HttpOutcomeName(HttpOutcome outcome);

struct HttpRequest {
    std::string url;
    double connectTimeoutSeconds = 3;
    double deadlineSeconds = 10;
    size_t maxBodyBytes = 64 * 1024;
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Unreachable;
    int status = 0;  // 0 when no answer came
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string detail;                          // why it failed, for the log

    bool ok() const { return outcome == HttpOutcome::Ok; }
    std::optional<std::string> header(const std::string& lowerCaseName) const;
};

// The origin ("http://host:port") and target ("/path?query") of an address;
// nothing for an address this client refuses (another scheme, user info,
// spaces or control characters, a bad port).
struct HttpAddress {
    std::string origin;
    std::string target;
};
std::optional<HttpAddress> ParseHttpAddress(const std::string& url);

// Sends the request unless the device is offline; `done` runs on the main
// thread in a later frame, unless `owner` is gone by then.
void HttpGet(WorkOwner owner, HttpRequest request, std::function<void(HttpResponse)> done);
