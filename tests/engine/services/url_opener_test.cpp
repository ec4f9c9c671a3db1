// UrlOpener: only web addresses reach the installed handler, and an address nothing opened (the handler
// failed, or none is installed) is reported with the reason.
#include "engine/services/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_backends.h"
#include "engine/core/log.h"

namespace {
using engine::UrlOpener;

class UrlOpenerTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::setSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        engine::installSdlBackends();
    }
    std::vector<std::string> log_;
};

TEST_F(UrlOpenerTest, OnlyWebAddressesReachTheHandler) {
    std::vector<std::string> handed;
    UrlOpener::install([&handed](const std::string& url, std::string&) {
        handed.push_back(url);
        return true;
    });
    EXPECT_TRUE(UrlOpener::open("https://example.invalid/a"));
    EXPECT_TRUE(UrlOpener::open("http://example.invalid/b"));
    EXPECT_FALSE(UrlOpener::open("file:///etc/passwd"));
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.invalid/a", "http://example.invalid/b"}));
}

TEST_F(UrlOpenerTest, WhatNothingOpenedIsReportedWithTheReason) {
    UrlOpener::install([](const std::string&, std::string& error) {
        error = "no browser";
        return false;
    });
    EXPECT_FALSE(UrlOpener::open("https://example.invalid/"));
    UrlOpener::install(nullptr);
    EXPECT_FALSE(UrlOpener::open("https://example.invalid/"));
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_NE(log_[0].find("no browser"), std::string::npos) << log_[0];
    EXPECT_NE(log_[1].find("no URL handler installed"), std::string::npos) << log_[1];
}

}  // namespace
