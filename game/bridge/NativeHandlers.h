#pragma once
// Who handles what the platform half reports through the native entries. The parts that handle
// it (the service client, the waiting overlay) sit above the bridge and offer their handlers
// when their files are loaded; a report without a handler is dropped.

#include <string>

class NativeHandlers {
public:
    using SignedIn = void (*)(const std::string& uid, const std::string& name, const std::string& headUrl);
    using Shared = void (*)();
    using Paid = void (*)(int gold);

    static void setSignedIn(SignedIn handler);
    static void setShared(Shared handler);
    static void setPaid(Paid handler);

    // Run on the main thread by the native entries.
    static void signedIn(const std::string& uid, const std::string& name, const std::string& headUrl);
    static void shared();
    static void paid(int gold);
};
