/*
 * Compresses a whole reply body in memory once the request's Accept-Encoding value admits it. The
 * body is swapped only on success, so after a failed compression the original bytes go out without
 * a content encoding.
 */
#include "service/http/Gzip.h"

#include <zlib.h>

namespace svc {

std::optional<std::string> gzipCompress(std::string_view data) {
    z_stream z{};
    // 15 + 16: a gzip wrapper instead of zlib's; level 1 because replies go out 30 times a second.
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
    // deflateBound gives the worst case for this stream, so a single deflate call with Z_FINISH
    // has room to complete.
    std::string out(deflateBound(&z, uLong(data.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

bool acceptsGzip(std::string_view header) {
    size_t pos = header.find("gzip");
    if (pos == std::string_view::npos) return false;
    std::string_view rest = header.substr(pos + 4);
    // Cut at the comma so that a later coding's q is not taken for gzip's: "gzip, br;q=0" is
    // accepted. "gzip;q=0.00" holds only zeros and dots after "q=" and is refused, while
    // "gzip;q=0.5" is accepted.
    rest = rest.substr(0, rest.find(','));
    size_t q = rest.find("q=");
    if (q == std::string_view::npos) return true;
    rest.remove_prefix(q + 2);
    return !(rest.rfind("0", 0) == 0 && rest.find_first_not_of("0.") == std::string_view::npos);
}

void gzipWhenAsked(Reply& reply, std::string_view acceptEncoding, size_t minBytes) {
    if (!reply.pieces.empty() || reply.body.size() < minBytes || !acceptsGzip(acceptEncoding)) return;
    reply.variesByEncoding = true;
    if (auto packed = gzipCompress(reply.body)) {
        reply.body = std::move(*packed);
        reply.contentEncoding = "gzip";
    }
}

}  // namespace svc
