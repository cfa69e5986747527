// The service requests as they reach a real server through the engine's HTTP client: form
// bodies unencoded and both multipart upload bodies byte for byte.

#include <gtest/gtest.h>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "game/online/ServiceRequest.h"
#include "game/support/LoopbackServer.h"

namespace {

// Sends the request through the engine's client and waits for its completion.
RecordedRequest sendAndRecord(LoopbackServer& server, const ServiceRequest& request) {
    eng::HttpRequest http;
    http.setRequestType(request.method == ServiceRequest::Method::GET ? eng::HttpRequest::Type::GET
                                                                      : eng::HttpRequest::Type::POST);
    http.setUrl(request.url);
    http.setRequestData(request.body.data(), request.body.size());
    http.setHeaders(request.headers);
    http.setTag(request.tag);
    bool done = false;
    http.setResponseCallback([&done](eng::HttpClient*, eng::HttpResponse*) { done = true; });
    eng::HttpClient::getInstance()->send(std::move(http));
    while (!done) eng::MainThreadQueue::getInstance().drain();
    return server.requests().back();
}

TEST(ServiceRequestFraming, FormBodyGoesOutVerbatim) {
    LoopbackServer server;
    // JSON after "infoStr=" and characters a form encoder would escape stay as they are.
    const std::string body = "method=sendInfo&infoStr={\"uid\":\"a b&c\",\"posXList\":[1,2]}";
    const RecordedRequest seen =
        sendAndRecord(server, ServiceRequest::form(server.url(), body, "receiveInfo"));
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/VurezIvered/SnakeService");
    EXPECT_EQ(seen.body, body);
}

TEST(ServiceRequestFraming, HeadUploadIsMultipartByteForByte) {
    LoopbackServer server;
    const std::string picture("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
    const ServiceRequest request = ServiceRequest::headUpload(server.url(), "R5x", "abc.png", picture);
    EXPECT_EQ(request.tag, "uploadHead");
    const RecordedRequest seen = sendAndRecord(server, request);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, "/VurezIvered/PicService");
    EXPECT_EQ(seen.headers.at("content-type"), "multipart/form-data; boundary=-----R5x");
    const std::string expected = std::string("-------R5x\r\nContent-Disposition: form-data; name=") +
                                 "\"method\"\r\n\r\nuploadHead\r\n" +
                                 "-------R5x\r\nContent-Disposition: form-data; name=" +
                                 "\"headData\"; filename=\"abc.png\"\r\nContent-Type: image/png\r\n\r\n" +
                                 picture + "\r\n-------R5x--";
    EXPECT_EQ(seen.body, expected);
}

TEST(ServiceRequestFraming, AccountUploadIsMultipartByteForByte) {
    LoopbackServer server;
    const std::string cipher("\x01\x00\x02\xfe\x03\x04\x05\x06", 8);
    const ServiceRequest request = ServiceRequest::accountUpload(server.url(), "Q_9", "u1_enc", cipher);
    EXPECT_EQ(request.tag, "saveUser");
    const RecordedRequest seen = sendAndRecord(server, request);
    EXPECT_EQ(seen.target, "/VurezIvered/UserEncrypt");
    EXPECT_EQ(seen.headers.at("content-type"), "multipart/form-data; boundary=-----Q_9");
    const std::string expected =
        std::string("-------Q_9\r\nContent-Disposition: form-data; name=") +
        "\"encData\"; filename=\"u1_enc\"\r\nContent-Type: application/octet-stream" + "\r\n\r\n" + cipher +
        "\r\n-------Q_9--";
    EXPECT_EQ(seen.body, expected);
}

}  // namespace
