#pragma once
// One HTTP(S) download into memory through libcurl, which is loaded the
// first time a download is asked for (dlopen), so that only `pbond fetch`
// maps it: every other command and screen starts without it.

#include <cstdint>
#include <string>

// What a download may take.
struct DownloadLimits {
    std::uint64_t maxBytes = 64ULL * 1024 * 1024; // the body, after any decompression
    long stallSeconds = 30;                       // no byte for this long ends it
    long connectSeconds = 20;
    long maxRedirects = 5;
};

// Told as the body comes in: the bytes received so far, and the whole size
// where the server said it (else 0), both as sent (compressed, where the
// server compressed them).
class DownloadProgress {
public:
    virtual void advanced(std::uint64_t received, std::uint64_t total) = 0;

protected:
    ~DownloadProgress() = default;
};

enum class DownloadFault : std::uint8_t {
    none,
    noLibrary,   // libcurl cannot be loaded
    httpStatus,  // the server answered with an error status
    overBound,   // more than maxBytes
    stalled,     // no byte for stallSeconds
    cutShort,    // the body ended before the size the server gave
    transfer,    // anything else libcurl refused or failed at (address, TLS, connection...)
};

struct Download {
    DownloadFault fault = DownloadFault::none;
    long status = 0;         // the HTTP status of the last answer
    std::string contentType; // as the server gave it, or empty
    std::string body;
    std::string reason; // for a fault: what went wrong, in words
};

Download download(const std::string& url, const DownloadLimits& limits, DownloadProgress* progress);

// "pbond/1.0.0", the User-Agent a download sends.
std::string userAgent();
