#include "CurlLibrary.h"

#include <curl/curl.h>

namespace picturon {

bool CurlStarted() {
    // A function-local static: made once, safely when threads ask at the same time.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return started;
}

} // namespace picturon
