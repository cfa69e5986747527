#pragma once
// The host of named platform calls: the game reaches the phone's platform half by class, method
// and signature. Whoever provides that half (a JNI bridge on Android, a test double here)
// registers a handler; a call nobody registered logs "not found" and does nothing.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace eng {

class PlatformCallHost {
public:
    // One argument or result of a platform call; monostate for a void result.
    using Value = std::variant<std::monostate, int, std::string>;
    using Args = std::vector<Value>;
    using Handler = std::function<Value(const Args& args)>;

    // Main thread only, like every game call.
    static PlatformCallHost& getInstance();

    // Replaces any handler already registered under the same three names.
    void registerHandler(const std::string& className, const std::string& method,
                         const std::string& signature, Handler handler);
    void unregisterHandler(const std::string& className, const std::string& method,
                           const std::string& signature);
    bool hasHandler(const std::string& className, const std::string& method,
                    const std::string& signature) const;

    // The handler's result, or nullopt (and one log line) when none is registered.
    std::optional<Value> call(const std::string& className, const std::string& method,
                              const std::string& signature, const Args& args = {});

    // Every handler gone (tests start from a clean host).
    void clear();

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Handler> handlers_;
};

}  // namespace eng
