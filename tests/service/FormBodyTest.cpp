// The two body readers on their own: the game's unencoded forms and its multipart uploads.
#include <gtest/gtest.h>

#include "service/http/FormBody.h"
#include "service/http/Multipart.h"

TEST(FormBody, StateJsonAfterInfoStrIsTakenVerbatim) {
    auto form = svc::FormBody::parse("method=sendInfo&infoStr={\"name\":\"a&b=c\",\"x\":[1,2]}");
    EXPECT_EQ(form.get("method"), "sendInfo");
    EXPECT_EQ(form.get("infoStr"), "{\"name\":\"a&b=c\",\"x\":[1,2]}");
    EXPECT_FALSE(form.get("name"));
}

TEST(FormBody, PiecesAndNumbers) {
    auto form =
        svc::FormBody::parse("method=userTop&type=len&startPos=20&flag&uid=a=b&prizeId=-7&big=99999999999");
    EXPECT_EQ(form.get("type"), "len");
    EXPECT_EQ(form.getInt("startPos"), 20);
    EXPECT_EQ(form.get("flag"), "");
    EXPECT_EQ(form.get("uid"), "a=b");
    EXPECT_EQ(form.getInt("prizeId"), -7);
    EXPECT_FALSE(form.getInt("big"));
    EXPECT_FALSE(form.getInt("type"));
    EXPECT_FALSE(form.getInt("missing"));
}

TEST(Multipart, ReadsQuotedBoundaryAndBinaryParts) {
    std::string body =
        std::string("--b-1\r\nContent-Disposition: form-data; name=\"f\"; filename=\"x.png\"\r\n\r\n") +
        std::string("\0\r\n-b-1", 8) + "\r\n--b-1--\r\n";
    auto parts = svc::Multipart::parse("multipart/form-data; boundary=\"b-1\"", body);
    ASSERT_TRUE(parts);
    ASSERT_NE(parts->find("f"), nullptr);
    EXPECT_EQ(parts->find("f")->filename, "x.png");
    EXPECT_EQ(parts->find("f")->data, std::string_view(std::string("\0\r\n-b-1", 8)));
    EXPECT_FALSE(svc::Multipart::parse("text/plain; boundary=b-1", body));
    EXPECT_FALSE(svc::Multipart::parse("multipart/form-data; boundary=", body));
}
