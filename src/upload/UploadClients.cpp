/*
 * Builds the client for a protocol's kind; the curl client is returned for every kind.
 */
#include "CurlUploadClient.h"

namespace picturon {

std::unique_ptr<UploadClient> NewUploadClient(const UploadProtocol& protocol) {
    switch (protocol.Client) {
    case UploadClientKind::Curl:
        break;
    }
    return std::make_unique<CurlUploadClient>();
}

} // namespace picturon
