// curl's numeric results folded into the kinds the game tells the player about.
#include <curl/curl.h>

#include "engine/net/http_client.h"

namespace engine {

// Codes are grouped by what went wrong, and several share a result: an unresolved proxy counts as
// an unresolved host, and a bad local certificate file as a failed TLS handshake. HttpClient calls
// this for failed transfers, except when its own body limit stopped the download.
HttpResult http_result_from_curl_code(int curl_code) {
  switch (static_cast<CURLcode>(curl_code)) {
    case CURLE_OK:
      return HttpResult::Success;
    case CURLE_PARTIAL_FILE:  // fewer bytes than the length or chunks announced
      return HttpResult::ChunkedBodySizeMismatch;
    case CURLE_COULDNT_CONNECT:
      return HttpResult::CantConnect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return HttpResult::CantResolve;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return HttpResult::ConnectionError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return HttpResult::TlsHandshakeError;
    // The server closed the connection without sending an answer.
    case CURLE_GOT_NOTHING:
      return HttpResult::NoResponse;
    // Arrives here when the announced length is already over CURLOPT_MAXFILESIZE_LARGE. A body
    // that outgrows the limit while arriving ends as a write error, which on_transfer_done turns
    // into the same result.
    case CURLE_FILESIZE_EXCEEDED:
      return HttpResult::BodySizeLimitExceeded;
    case CURLE_BAD_CONTENT_ENCODING:
      return HttpResult::BodyDecompressionFailed;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpResult::RedirectLimitReached;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpResult::Timeout;
    // The request itself could not be made as asked.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_FAILED_INIT:
    case CURLE_URL_MALFORMAT:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_BAD_FUNCTION_ARGUMENT:
    case CURLE_UNKNOWN_OPTION:
    case CURLE_READ_ERROR:
    case CURLE_SEND_FAIL_REWIND:
      return HttpResult::RequestFailed;
    // Also takes CURLE_WRITE_ERROR, for instance when on_body ran out of memory.
    default:
      return HttpResult::Other;
  }
}

}  // namespace engine
