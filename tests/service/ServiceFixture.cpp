#include "ServiceFixture.h"

#include "wire/Des.h"

namespace testing_service {

std::string ServiceTest::uploadAccount(const wire::AccountRecord& r, const std::string& fileUid) {
    std::string cipher = wire::desEncrypt(r.toJson(wire::AccountRecord::Form::UPLOAD), settings.desKey);
    std::string name = (fileUid.empty() ? r.uid : fileUid) + "_enc";
    std::string rand = "Qx7Zk2Lm9Pq4Rs8Tu1Vw3Xy5Za6Bc0D";
    return client
        ->post(svc::Api::kAccountPath.data(),
               gameMultipart(rand, "encData", name, "application/octet-stream", cipher, false),
               boundaryType(rand))
        .body;
}

std::string ServiceTest::uploadHead(const std::string& fileName, const std::string& bytes) {
    std::string rand = "h0h1h2h3h4h5h6h7h8h9hAhBhChDhEh";
    return client
        ->post(svc::Api::kHeadPath.data(),
               gameMultipart(rand, "headData", fileName, "image/png", bytes, true), boundaryType(rand))
        .body;
}

}  // namespace testing_service
