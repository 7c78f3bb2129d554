#include "fetch/http_download.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <string_view>

namespace {

// The few libcurl functions a download calls, looked up in the library
// once it is loaded. Only libcurl's header is used at build time: the
// program itself is not linked to it.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL* handle, CURLoption option, ...) = nullptr;
    CURLcode (*easyPerform)(CURL* handle) = nullptr;
    CURLcode (*easyGetinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
    void (*easyCleanup)(CURL* handle) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    curl_version_info_data* (*versionInfo)(CURLversion stamp) = nullptr;
    std::string problem; // why it could not be loaded; empty once it is
};

// The libcurl of Debian's libcurl4 (OpenSSL); 7.85 is the first that takes
// the protocols allowed as a list of names.
constexpr const char* curlLibraryName = "libcurl.so.4";
constexpr unsigned int oldestCurl = 0x075500;

template <class Function> bool lookUp(void* library, const char* name, Function& function)
{
    void* address = dlsym(library, name);
    function = reinterpret_cast<Function>(address);
    return address != nullptr;
}

CurlLibrary loadCurl()
{
    CurlLibrary curl;
    void* library = dlopen(curlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        curl.problem = std::string("libcurl cannot be loaded (") + (why != nullptr ? why : curlLibraryName) +
                       "): install it (Debian: apt-get install libcurl4)";
        return curl;
    }
    // The library stays loaded for the rest of the run: nothing closes it.
    if (!lookUp(library, "curl_global_init", curl.globalInit) || !lookUp(library, "curl_easy_init", curl.easyInit) ||
        !lookUp(library, "curl_easy_setopt", curl.easySetopt) ||
        !lookUp(library, "curl_easy_perform", curl.easyPerform) ||
        !lookUp(library, "curl_easy_getinfo", curl.easyGetinfo) ||
        !lookUp(library, "curl_easy_cleanup", curl.easyCleanup) ||
        !lookUp(library, "curl_easy_strerror", curl.easyStrerror) ||
        !lookUp(library, "curl_version_info", curl.versionInfo)) {
        curl.problem = std::string(curlLibraryName) + " lacks the functions pbond calls";
        return curl;
    }
    const curl_version_info_data* version = curl.versionInfo(CURLVERSION_NOW);
    if (version == nullptr || version->version_num < oldestCurl) {
        curl.problem = std::string("libcurl ") + (version != nullptr ? version->version : "?") +
                       " is too old: pbond needs 7.85 or later";
        return curl;
    }
    if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        curl.problem = "libcurl cannot start";
    }
    return curl;
}

const CurlLibrary& curlLibrary()
{
    static const CurlLibrary curl = loadCurl();
    return curl;
}

struct Transfer {
    const DownloadLimits* limits = nullptr;
    DownloadProgress* progress = nullptr;
    std::string* body = nullptr;
    bool overBound = false;
};

std::size_t keepBody(char* bytes, std::size_t size, std::size_t count, void* context)
{
    Transfer& transfer = *static_cast<Transfer*>(context);
    const std::size_t n = size * count;
    if (transfer.body->size() + n > transfer.limits->maxBytes) {
        transfer.overBound = true;
        return 0; // libcurl ends the transfer with a write error
    }
    transfer.body->append(bytes, n);
    return n;
}

// The bytes as they come over the connection, beside the size the server
// gave for them (before any decompression, as that size is).
int takeProgress(void* context, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    const Transfer& transfer = *static_cast<const Transfer*>(context);
    if (transfer.progress != nullptr) {
        transfer.progress->advanced(downloaded > 0 ? static_cast<std::uint64_t>(downloaded) : 0,
                                    downloadTotal > 0 ? static_cast<std::uint64_t>(downloadTotal) : 0);
    }
    return 0;
}

std::string bytesText(std::uint64_t n)
{
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// The transfer's fault and its words, from libcurl's code, the HTTP status
// and the body that came; none where the body came whole with a status
// below 400.
void judgeTransfer(Download& result, CURLcode code, bool overBound, curl_off_t announced, const char* errorText,
                   const DownloadLimits& limits, const CurlLibrary& curl)
{
    const long status = result.status;
    const std::string bound = bytesText(limits.maxBytes);
    if (overBound || code == CURLE_FILESIZE_EXCEEDED) {
        result.fault = DownloadFault::overBound;
        result.reason = "more than " + bound + ", larger than any series can be";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.fault = DownloadFault::stalled;
        result.reason = result.body.empty() && status == 0
                            ? "no answer within " + std::to_string(limits.stallSeconds) + " s"
                            : "nothing more came for " + std::to_string(limits.stallSeconds) + " s, after " +
                                  bytesText(result.body.size());
    } else if (code == CURLE_PARTIAL_FILE) {
        result.fault = DownloadFault::cutShort;
        result.reason = "the body was cut short: " + bytesText(result.body.size()) +
                        (announced > 0 ? " of the " + bytesText(static_cast<std::uint64_t>(announced)) + " announced"
                                       : std::string());
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
        result.fault = DownloadFault::transfer;
        result.reason = "more than " + std::to_string(limits.maxRedirects) + " redirects";
    } else if (code != CURLE_OK) {
        result.fault = DownloadFault::transfer;
        result.reason = errorText[0] != '\0' ? std::string(errorText) : std::string(curl.easyStrerror(code));
    } else if (status >= 400) {
        result.fault = DownloadFault::httpStatus;
        result.reason = "the server answered HTTP " + std::to_string(status);
    }
}

} // namespace

std::string userAgent()
{
    return std::string("pbond/") + PBOND_VERSION;
}

Download download(const std::string& url, const DownloadLimits& limits, DownloadProgress* progress)
{
    Download result;
    const CurlLibrary& curl = curlLibrary();
    if (!curl.problem.empty()) {
        result.fault = DownloadFault::noLibrary;
        result.reason = curl.problem;
        return result;
    }
    CURL* handle = curl.easyInit();
    if (handle == nullptr) {
        result.fault = DownloadFault::noLibrary;
        result.reason = "libcurl cannot start a transfer";
        return result;
    }
    Transfer transfer{&limits, progress, &result.body};
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string agent = userAgent();
    const auto set = [&](CURLoption option, auto value) { return curl.easySetopt(handle, option, value); };
    // TLS is verified against the system's certificates (libcurl's default,
    // stated so that nothing turns it off); proxies come from the
    // environment (http_proxy, https_proxy, no_proxy), as libcurl reads them.
    // Only HTTP and HTTPS, for the address and for every redirect.
    const CURLcode options[] = {
        set(CURLOPT_URL, url.c_str()),
        set(CURLOPT_PROTOCOLS_STR, "http,https"),
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        set(CURLOPT_FOLLOWLOCATION, 1L),
        set(CURLOPT_MAXREDIRS, limits.maxRedirects),
        set(CURLOPT_SSL_VERIFYPEER, 1L),
        set(CURLOPT_SSL_VERIFYHOST, 2L),
        set(CURLOPT_CONNECTTIMEOUT, limits.connectSeconds),
        set(CURLOPT_LOW_SPEED_LIMIT, 1L),
        set(CURLOPT_LOW_SPEED_TIME, limits.stallSeconds),
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes)),
        set(CURLOPT_USERAGENT, agent.c_str()),
        set(CURLOPT_ACCEPT_ENCODING, ""),
        set(CURLOPT_NOSIGNAL, 1L),
        set(CURLOPT_ERRORBUFFER, errorText),
        set(CURLOPT_WRITEFUNCTION, keepBody),
        set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer)),
        set(CURLOPT_XFERINFOFUNCTION, takeProgress),
        set(CURLOPT_XFERINFODATA, static_cast<void*>(&transfer)),
        set(CURLOPT_NOPROGRESS, 0L),
    };
    for (const CURLcode code : options) {
        if (code != CURLE_OK) {
            result.fault = DownloadFault::transfer;
            result.reason = std::string("libcurl refused a setting: ") + curl.easyStrerror(code);
            curl.easyCleanup(handle);
            return result;
        }
    }
    const CURLcode code = curl.easyPerform(handle);
    long status = 0;
    curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    const char* type = nullptr;
    if (curl.easyGetinfo(handle, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        result.contentType = type;
    }
    curl_off_t announced = -1;
    curl.easyGetinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    curl.easyCleanup(handle);

    judgeTransfer(result, code, transfer.overBound, announced, errorText, limits, curl);
    return result;
}
