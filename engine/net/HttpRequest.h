#pragma once
// One asynchronous HTTP request: method, address, body bytes, extra header lines, a tag that
// links the reply to its caller, and the completion that receives the reply on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace eng {

class HttpClient;
class HttpResponse;

class HttpRequest {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    // Body bytes, sent as they are (binary safe). Ignored for GET.
    void setRequestData(const char* data, size_t length) { data_.assign(data, data + length); }
    void setRequestData(std::vector<char> data) { data_ = std::move(data); }
    const std::vector<char>& getRequestData() const { return data_; }

    // Whole header lines such as "Content-Type: multipart/form-data; boundary=x".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    Callback callback_;
};

}  // namespace eng
