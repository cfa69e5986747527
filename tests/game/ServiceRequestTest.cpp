// The service requests as they reach a real server through the engine's HTTP client: form
// bodies unencoded and both multipart upload bodies byte for byte.

#include <gtest/gtest.h>

#include "engine/base/MainThreadQueue.h"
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

// Sends an upload and checks its tag, path and boundary header, and the whole body as it arrives.
void expectUpload(const ServiceRequest& request, const std::string& tag, const std::string& target,
                  const std::string& contentType, const std::string& body, LoopbackServer& server) {
    EXPECT_EQ(request.tag, tag);
    const RecordedRequest seen = sendAndRecord(server, request);
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.target, target);
    EXPECT_EQ(seen.headers.at("content-type"), contentType);
    EXPECT_EQ(seen.body, body);
}

const std::string kDisposition = "\r\nContent-Disposition: form-data; name=";

TEST(ServiceRequestFraming, HeadUploadIsMultipartByteForByte) {
    LoopbackServer server;
    const std::string picture("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
    expectUpload(ServiceRequest::headUpload(server.url(), "R5x", "abc.png", picture), "uploadHead",
                 "/VurezIvered/PicService", "multipart/form-data; boundary=-----R5x",
                 "-------R5x" + kDisposition + "\"method\"\r\n\r\nuploadHead\r\n" + "-------R5x" +
                     kDisposition + "\"headData\"; filename=\"abc.png\"\r\nContent-Type: image/png\r\n\r\n" +
                     picture + "\r\n-------R5x--",
                 server);
}

TEST(ServiceRequestFraming, AccountUploadIsMultipartByteForByte) {
    LoopbackServer server;
    const std::string cipher("\x01\x00\x02\xfe\x03\x04\x05\x06", 8);
    expectUpload(ServiceRequest::accountUpload(server.url(), "Q_9", "u1_enc", cipher), "saveUser",
                 "/VurezIvered/UserEncrypt", "multipart/form-data; boundary=-----Q_9",
                 "-------Q_9" + kDisposition +
                     "\"encData\"; filename=\"u1_enc\"\r\nContent-Type: application/octet-stream\r\n\r\n" +
                     cipher + "\r\n-------Q_9--",
                 server);
}

}  // namespace
