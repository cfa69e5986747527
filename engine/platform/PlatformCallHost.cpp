/*
 * Keeps a table of handlers keyed by class, method and signature, and routes calls by name through
 * it. All three strings must match exactly, so methods that differ only in signature are separate
 * entries.
 */
#include "engine/platform/PlatformCallHost.h"

#include "engine/base/Log.h"

namespace eng {

PlatformCallHost& PlatformCallHost::getInstance() {
    static PlatformCallHost host;
    return host;
}

void PlatformCallHost::registerHandler(const std::string& className, const std::string& method,
                                       const std::string& signature, Handler handler) {
    handlers_[Key(className, method, signature)] = std::move(handler);
}

void PlatformCallHost::unregisterHandler(const std::string& className, const std::string& method,
                                         const std::string& signature) {
    // Erasing a key that is not there does nothing.
    handlers_.erase(Key(className, method, signature));
}

bool PlatformCallHost::hasHandler(const std::string& className, const std::string& method,
                                  const std::string& signature) const {
    return handlers_.count(Key(className, method, signature)) != 0;
}

std::optional<PlatformCallHost::Value> PlatformCallHost::call(const std::string& className,
                                                              const std::string& method,
                                                              const std::string& signature,
                                                              const Args& args) {
    auto it = handlers_.find(Key(className, method, signature));
    // An empty std::function counts as not found, because invoking it would throw.
    if (it == handlers_.end() || !it->second) {
        log("platform call %s.%s%s not found; nothing done", className.c_str(), method.c_str(),
            signature.c_str());
        return std::nullopt;
    }
    // A copy: the handler may unregister itself while it runs.
    Handler handler = it->second;
    // A void handler yields an optional holding monostate, which callers can tell apart from the
    // nullopt of a missing handler.
    return handler(args);
}

// May also run from inside a handler, since call() invokes its own copy.
void PlatformCallHost::clear() {
    handlers_.clear();
}

}  // namespace eng
