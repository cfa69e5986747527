#pragma once
// The outcome of one HttpRequest: status code, body bytes, the raw header text, and whether it
// succeeded (transfer complete and a 2xx status); on failure an error text says why.

#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace eng {

class HttpResponse {
public:
    explicit HttpResponse(HttpRequest request) : request_(std::move(request)) {}

    // The request this answers (its tag, url and body are still there).
    const HttpRequest& getHttpRequest() const { return request_; }

    bool isSucceed() const { return succeed_; }
    // 0 when no reply arrived (refused connection, time-out before the status line).
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // Status line and header lines as received, CRLF separated.
    const std::string& getResponseHeader() const { return header_; }
    // Empty on success.
    const std::string& getErrorBuffer() const { return error_; }

    // Filled in by the client's worker.
    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    std::vector<char>& responseData() { return data_; }
    std::string& responseHeader() { return header_; }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    HttpRequest request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string header_;
    std::string error_;
};

}  // namespace eng
