/*
 * Fetches an address over HTTP with limits on time and body size, and reports each result as an
 * outcome rather than an exception of its own. HttpGet parses the address and checks reachability,
 * then hands GetNow to OutsideWork. There a second thread watches for a cancel or the deadline
 * while the library's callbacks collect headers and body. They share one stop reason, which is
 * examined only after the watch has been joined.
 */
#include "platform/services/HttpGet.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <thread>

#include "platform/Device.h"

namespace {
using Clock = std::chrono::steady_clock;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Held between a millisecond and an hour, so zero or negative settings still give a positive
// time-out.
std::chrono::microseconds Micros(double seconds) {
    return std::chrono::microseconds(static_cast<int64_t>(std::clamp(seconds, 0.001, 3600.0) * 1e6));
}

// What made the exchange stop early; the first reason wins.
enum class StopReason : int { None, Cancelled, Deadline, TooLarge };

// Starts from a fresh response, so a failed exchange hands on no half-received body, status or
// headers.
HttpResponse Fail(HttpOutcome outcome, std::string detail) {
    HttpResponse response;
    response.outcome = outcome;
    response.detail = std::move(detail);
    return response;
}

HttpResponse GetNow(const HttpAddress& address, const HttpRequest& request, const CancelToken& token) {
    const auto deadline = Clock::now() + Micros(request.deadlineSeconds);
    httplib::Client client(address.origin);
    // Connecting may not take longer than the whole exchange is allowed.
    client.set_connection_timeout(Micros(std::min(request.connectTimeoutSeconds, request.deadlineSeconds)));
    // Past the deadline, so the watch below is what ends a slow exchange.
    client.set_read_timeout(Micros(request.deadlineSeconds + 1));
    client.set_write_timeout(Micros(request.deadlineSeconds + 1));
    client.set_follow_location(false);
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);

    std::atomic<StopReason> reason{StopReason::None};
    // The swap succeeds only while the reason is still None, so the watch and the callbacks can
    // both call this without overwriting each other.
    auto stopFor = [&](StopReason why) {
        StopReason none = StopReason::None;
        reason.compare_exchange_strong(none, why);
    };
    // The library's time-outs count per read; this watch holds the whole
    // exchange to the deadline and answers a cancel while a read is waiting.
    std::atomic<bool> finished{false};
    std::thread watch([&] {
        while (!finished.load()) {
            if (token.cancelled()) stopFor(StopReason::Cancelled);
            if (Clock::now() >= deadline) stopFor(StopReason::Deadline);
            // Repeated on each pass until the request returns, so a stop that came too early is
            // followed by another.
            if (reason.load() != StopReason::None) client.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    HttpResponse response;
    auto onHeaders = [&](const httplib::Response& head) {
        response.status = head.status;
        // Names are stored in lower case because HttpResponse::header looks them up that way. If a
        // name comes twice, the later value replaces the earlier.
        for (const auto& [name, value] : head.headers) response.headers[Lower(name)] = value;
        auto length = head.headers.find("Content-Length");
        if (length != head.headers.end()) {
            size_t announced = 0;
            const std::string& text = length->second;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), announced);
            // An announced size over the limit ends the exchange before any body is read. A
            // missing or unreadable length is no error, since onBody counts the real bytes.
            if (ec == std::errc() && announced > request.maxBodyBytes) {
                stopFor(StopReason::TooLarge);
                return false;
            }
        }
        return reason.load() == StopReason::None;
    };
    auto onBody = [&](const char* data, size_t length) {
        if (token.cancelled()) stopFor(StopReason::Cancelled);
        if (Clock::now() >= deadline) stopFor(StopReason::Deadline);
        // Tested before appending, so the body never grows past the limit: with a limit of 1000
        // and 900 held, a piece of 200 stops the exchange and is not added.
        if (response.body.size() + length > request.maxBodyBytes) stopFor(StopReason::TooLarge);
        if (reason.load() != StopReason::None) return false;
        response.body.append(data, length);
        return true;
    };
    httplib::Result result = client.Get(address.target, httplib::Headers{{"Accept", "application/json, */*"}},
                                        onHeaders, onBody);
    // Must come before the join, or the watch would loop for ever. The join must come before
    // returning, as the watch uses this function's local variables by reference.
    finished.store(true);
    watch.join();

    // The reason goes before the library's result, because a stopped exchange otherwise looks like
    // an ordinary connection error.
    switch (reason.load()) {
        case StopReason::Cancelled:
            return Fail(HttpOutcome::Cancelled, "cancelled");
        case StopReason::Deadline:
            return Fail(HttpOutcome::TimedOut, "the deadline passed before the whole answer came");
        case StopReason::TooLarge:
            return Fail(HttpOutcome::TooLarge, "body over " + std::to_string(request.maxBodyBytes) + " bytes");
        case StopReason::None:
            break;
    }
    if (!result) {
        if (result.error() == httplib::Error::ConnectionTimeout || Clock::now() >= deadline)
            return Fail(HttpOutcome::TimedOut, "no connection within the connect time-out");
        return Fail(HttpOutcome::Unreachable, httplib::to_string(result.error()));
    }
    // Redirects are not followed, so a 301 ends here as HttpError. Unlike the failures above, it
    // keeps its status, headers and body.
    response.outcome = response.status >= 200 && response.status < 300 ? HttpOutcome::Ok : HttpOutcome::HttpError;
    if (!response.ok()) response.detail = "HTTP status " + std::to_string(response.status);
    return response;
}

// Printable ASCII without the space; this also keeps line breaks out of the request.
bool AllowedCharacter(unsigned char c) { return c > 0x20 && c < 0x7f; }
}  // namespace

const char* HttpOutcomeName(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::Ok: return "ok";
        case HttpOutcome::HttpError: return "HTTP error";
        case HttpOutcome::TimedOut: return "timed out";
        case HttpOutcome::TooLarge: return "too large";
        case HttpOutcome::Offline: return "offline";
        case HttpOutcome::Cancelled: return "cancelled";
        case HttpOutcome::BadAddress: return "bad address";
        case HttpOutcome::Unreachable: return "unreachable";
    }
    return "unknown";
}

std::optional<std::string> HttpResponse::header(const std::string& lowerCaseName) const {
    auto it = headers.find(lowerCaseName);
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

// Splits the address into an origin to connect to and a target to ask for. After the scheme,
// `host:8080?q=1#top` becomes authority `host:8080` and target `/?q=1`: a missing slash is added
// and the fragment dropped, as it is not sent to servers. User names before an `@` are refused.
std::optional<HttpAddress> ParseHttpAddress(const std::string& url) {
    if (url.empty() || !std::all_of(url.begin(), url.end(), AllowedCharacter)) return std::nullopt;
    std::string scheme;
    if (url.rfind("http://", 0) == 0)
        scheme = "http://";
    else if (url.rfind("https://", 0) == 0)
        scheme = "https://";
    else
        return std::nullopt;
    std::string rest = url.substr(scheme.size());
    size_t slash = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, slash);
    std::string target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (target.front() != '/') target.insert(target.begin(), '/');
    if (size_t hash = target.find('#'); hash != std::string::npos) target.erase(hash);
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;

    std::string host = authority;
    // An authority ending in `]` is a bracketed IPv6 host without a port, so its colons are not
    // taken for a port separator.
    if (size_t colon = authority.rfind(':'); colon != std::string::npos && authority.back() != ']') {
        host = authority.substr(0, colon);
        std::string port = authority.substr(colon + 1);
        int number = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
        // The whole text must be a number from 1 to 65535, so `80x`, an empty port and `-1` are
        // refused.
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535)
            return std::nullopt;
    }
    if (host.empty() || host == "[]") return std::nullopt;
    return HttpAddress{scheme + authority, target};
}

// The address is checked before reachability, so a bad one is reported as such even when offline.
// Early failures are posted under the same owner instead of calling `done` from inside this
// function.
void HttpGet(WorkOwner owner, HttpRequest request, std::function<void(HttpResponse)> done) {
    auto address = ParseHttpAddress(request.url);
    if (!address) {
        OutsideWork::Get().Post(owner, [done] { done(Fail(HttpOutcome::BadAddress, "not an http(s) address")); });
        return;
    }
    if (Device::internetReachability() == NetworkReachability::NotReachable) {
        OutsideWork::Get().Post(owner, [done] { done(Fail(HttpOutcome::Offline, "the device is offline")); });
        return;
    }
    // The address and request are captured by value because the work may run after this function
    // has returned.
    OutsideWork::Get().Start<HttpResponse>(
        owner, [address = *address, request](const CancelToken& token) { return GetNow(address, request, token); },
        std::move(done));
}
