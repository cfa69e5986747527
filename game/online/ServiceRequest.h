#pragma once
// One request to the game service as it goes on the wire: method, address, body bytes, tag and
// extra header lines. Builders frame the form posts and the two multipart uploads byte for byte.

#include <string>
#include <vector>

struct ServiceRequest {
    enum class Method { GET, POST };

    // Paths appended to the service address.
    static constexpr const char* kFormPath = "/VurezIvered/SnakeService";
    static constexpr const char* kPicturePath = "/VurezIvered/PicService";
    static constexpr const char* kAccountPath = "/VurezIvered/UserEncrypt";

    Method method = Method::POST;
    std::string url;
    std::string body;
    std::string tag;
    std::vector<std::string> headers;

    // A form post to the service: the body goes out as given, with no URL encoding and no
    // content-type header (the service reads the raw "key=value&..." text).
    static ServiceRequest form(const std::string& serviceUrl, std::string body, std::string tag);

    // The head picture upload: text field method=uploadHead and file field headData.
    // boundary is the random suffix R; the delimiter lines are seven dashes and R.
    static ServiceRequest headUpload(const std::string& serviceUrl, const std::string& boundary,
                                     const std::string& fileName, const std::string& bytes);

    // The encrypted account upload: one file field encData holding the encrypted file's bytes.
    static ServiceRequest accountUpload(const std::string& serviceUrl, const std::string& boundary,
                                        const std::string& fileName, const std::string& fileBytes);

    // "Content-Type: multipart/form-data; boundary=-----" + boundary.
    static std::string multipartHeader(const std::string& boundary);
};
