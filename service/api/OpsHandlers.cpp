// The operator's checks: health for load balancers, the counters for Prometheus.
#include "service/api/Handlers.h"

namespace svc {

// A read of the store that fails means the instance cannot serve: the balancer sends players
// elsewhere until it reads again.
Reply health(Context& ctx) {
    const bool storage = !ctx.store.version().failed();
    Reply reply = Reply::json("{\"storage\":\"" + std::string(storage ? "ok" : "failed") +
                              "\",\"rooms\":" + std::to_string(ctx.rooms.roomCount()) +
                              ",\"players\":" + std::to_string(ctx.rooms.seatCount()) + "}");
    reply.status = storage ? 200 : 503;
    return reply;
}

Reply metricsText(Context& ctx) {
    if (!ctx.metrics) return Reply::none(404);
    return Reply::bytes(ctx.metrics->text(ctx.rooms.roomCount(), ctx.rooms.seatCount()),
                        "text/plain; version=0.0.4; charset=utf-8");
}

}  // namespace svc
