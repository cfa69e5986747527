// Framing of the service requests: form bodies and the two multipart upload bodies.

#include "game/online/ServiceRequest.h"

namespace {

const char* const kDelimiter = "-------";
const char* const kDisposition = "\r\nContent-Disposition: form-data; name=";

std::string closingLine(const std::string& boundary) {
    return "\r\n" + std::string(kDelimiter) + boundary + "--";
}

}  // namespace

ServiceRequest ServiceRequest::form(const std::string& serviceUrl, std::string body, std::string tag) {
    ServiceRequest request;
    request.url = serviceUrl + kFormPath;
    request.body = std::move(body);
    request.tag = std::move(tag);
    return request;
}

std::string ServiceRequest::multipartHeader(const std::string& boundary) {
    return "Content-Type: multipart/form-data; boundary=-----" + boundary;
}

ServiceRequest ServiceRequest::headUpload(const std::string& serviceUrl, const std::string& boundary,
                                          const std::string& fileName, const std::string& bytes) {
    // The picture type is named by the file's last three characters ("png").
    const std::string extension = fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName;
    ServiceRequest request;
    request.url = serviceUrl + kPicturePath;
    request.tag = "uploadHead";
    request.headers.push_back(multipartHeader(boundary));
    std::string& body = request.body;
    body.reserve(bytes.size() + 256);
    body += kDelimiter + boundary + kDisposition + "\"method\"\r\n\r\nuploadHead\r\n";
    body += kDelimiter + boundary + kDisposition + "\"headData\"; filename=\"" + fileName;
    body += "\"\r\nContent-Type: image/" + extension + "\r\n\r\n";
    body += bytes;
    body += closingLine(boundary);
    return request;
}

ServiceRequest ServiceRequest::accountUpload(const std::string& serviceUrl, const std::string& boundary,
                                             const std::string& fileName, const std::string& fileBytes) {
    ServiceRequest request;
    request.url = serviceUrl + kAccountPath;
    request.tag = "saveUser";
    request.headers.push_back(multipartHeader(boundary));
    std::string& body = request.body;
    body.reserve(fileBytes.size() + 192);
    body += kDelimiter + boundary + kDisposition + "\"encData\"; filename=\"" + fileName;
    body += "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    body += fileBytes;
    body += closingLine(boundary);
    return request;
}
