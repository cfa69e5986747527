/*
 * Keeps one function pointer for each kind of report and passes the report on through it. A setter
 * just stores its pointer, so a later handler replaces the earlier one and nullptr switches that
 * report off. Each report method tests its pointer first.
 */
#include "game/bridge/NativeHandlers.h"

namespace {
// Constant-initialised, so a handler offered while other files are being initialised stays set.
NativeHandlers::SignedIn signedInHandler = nullptr;
NativeHandlers::Shared sharedHandler = nullptr;
NativeHandlers::Paid paidHandler = nullptr;
}  // namespace

void NativeHandlers::setSignedIn(SignedIn handler) {
    signedInHandler = handler;
}
void NativeHandlers::setShared(Shared handler) {
    sharedHandler = handler;
}
void NativeHandlers::setPaid(Paid handler) {
    paidHandler = handler;
}

void NativeHandlers::signedIn(const std::string& uid, const std::string& name, const std::string& headUrl) {
    if (signedInHandler) signedInHandler(uid, name, headUrl);
}
void NativeHandlers::shared() {
    if (sharedHandler) sharedHandler();
}
void NativeHandlers::paid(int gold) {
    if (paidHandler) paidHandler(gold);
}
