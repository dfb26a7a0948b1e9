#pragma once

#include <string>
#include <string_view>

namespace picturon {

// Why a request to the server failed, in words a user can act on: a sentence for the
// kind of failure libcurl reports (its CURLcode) with what to check, followed by
// libcurl's own words in brackets for whoever helps.
std::string TransferReason(int curlCode, std::string_view detail);

} // namespace picturon
