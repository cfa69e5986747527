#pragma once
// A reply body made of shared text pieces, written with one gathered write and never joined:
// a PK relay is nine or so states that already sit in memory, and copying them into one string
// for every reply of every player costs more than sending them.

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace svc {

struct PiecesBody {
    using Piece = std::shared_ptr<const std::string>;

    struct value_type {
        std::vector<Piece> pieces;  // kept alive until the write is done
    };

    static std::uint64_t size(const value_type& body) {
        std::uint64_t total = 0;
        for (const auto& p : body.pieces) total += p->size();
        return total;
    }

    class writer {
    public:
        using const_buffers_type = std::vector<boost::asio::const_buffer>;

        template <bool isRequest, class Fields>
        writer(const boost::beast::http::header<isRequest, Fields>&, const value_type& body) : body(body) {}

        void init(boost::beast::error_code& ec) { ec = {}; }

        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
            ec = {};
            if (done) return boost::none;
            done = true;
            const_buffers_type buffers;
            buffers.reserve(body.pieces.size());
            for (const auto& p : body.pieces) buffers.emplace_back(p->data(), p->size());
            return std::make_pair(std::move(buffers), false);
        }

    private:
        const value_type& body;
        bool done = false;
    };
};

}  // namespace svc
