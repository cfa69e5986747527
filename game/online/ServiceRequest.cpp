// Framing of the service requests: form bodies and the two multipart upload bodies.

#include "game/online/ServiceRequest.h"

namespace {

const char* const kDelimiter = "-------";
const char* const kDisposition = "\r\nContent-Disposition: form-data; name=";

// A multipart post with its content type set; the builders append the parts.
ServiceRequest multipart(const std::string& url, std::string tag, const std::string& boundary) {
    ServiceRequest request;
    request.url = url;
    request.tag = std::move(tag);
    request.headers.push_back(ServiceRequest::multipartHeader(boundary));
    return request;
}

// The last part of an upload: one file field, then the closing delimiter line.
void appendFilePart(std::string& body, const std::string& boundary, const std::string& field,
                    const std::string& fileName, const std::string& contentType, const std::string& bytes) {
    body.reserve(body.size() + bytes.size() + 192);
    body += kDelimiter + boundary + kDisposition + "\"" + field + "\"; filename=\"" + fileName;
    body += "\"\r\nContent-Type: " + contentType + "\r\n\r\n";
    body += bytes;
    body += "\r\n" + std::string(kDelimiter) + boundary + "--";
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
    ServiceRequest request = multipart(serviceUrl + kPicturePath, "uploadHead", boundary);
    request.body = kDelimiter + boundary + kDisposition + "\"method\"\r\n\r\nuploadHead\r\n";
    appendFilePart(request.body, boundary, "headData", fileName, "image/" + extension, bytes);
    return request;
}

ServiceRequest ServiceRequest::accountUpload(const std::string& serviceUrl, const std::string& boundary,
                                             const std::string& fileName, const std::string& fileBytes) {
    ServiceRequest request = multipart(serviceUrl + kAccountPath, "saveUser", boundary);
    appendFilePart(request.body, boundary, "encData", fileName, "application/octet-stream", fileBytes);
    return request;
}
