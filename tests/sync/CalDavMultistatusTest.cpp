// What the client reads from a server's multistatus replies and which URLs it talks to at all.
#include "sync/CalDavMultistatus.h"
#include "sync/CalDavUrl.h"

#include <gtest/gtest.h>

using namespace kal::caldav;

namespace {

const std::string kBase = "https://dav.example.jp/cal/home/";

Multistatus read(const std::string& responses)
{
    return readMultistatus(R"(<?xml version="1.0"?><D:multistatus xmlns:D="DAV:" )"
                           R"(xmlns:C="urn:ietf:params:xml:ns:caldav">)" +
                               responses + "</D:multistatus>",
                           kBase);
}

std::string response(const std::string& href, const std::string& props, const char* status = "200 OK")
{
    return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop>" + props + "</D:prop><D:status>HTTP/1.1 " +
           status + "</D:status></D:propstat></D:response>";
}

} // namespace

TEST(CalDavMultistatus, HrefsComeOutAsOneSpellingOfThePath)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/cal/home/a.ics", "/cal/home/a.ics"},
        {"https://DAV.example.jp:443/cal/home/a.ics", "/cal/home/a.ics"},
        {"a%40b.ics", "/cal/home/a@b.ics"},
        {"%e4%bc%9a 議.ics", "/cal/home/%E4%BC%9A%20%E8%AD%B0.ics"},
        {"../work/x%2Fy.ics", "/cal/work/x%2Fy.ics"},
        {" /cal//home/b.ics\n", "/cal/home/b.ics"},
        {"//cal/home/b.ics", nullptr}, // a reference to the server "cal"
        {"/cal/%2e%2E/x.ics", nullptr},
        {"https://other.example.jp/cal/home/a.ics", nullptr},
        {"http://dav.example.jp/cal/home/a.ics", nullptr},
    };
    std::string responses;
    std::vector<std::string> expected;
    for (const auto& [href, path] : cases) {
        responses += response(href, "<D:getetag>\"1\"</D:getetag>");
        if (path)
            expected.push_back(path);
    }
    const Multistatus got = read(responses);
    std::vector<std::string> hrefs;
    for (const DavResource& resource : got.resources)
        hrefs.push_back(resource.href + " " + resource.etag);
    for (std::string& path : expected)
        path += " \"1\"";
    EXPECT_EQ(hrefs, expected);
    EXPECT_EQ(got.foreignHrefs, 4);
}

// The everyday properties are read from Radicale in CalDavServerTest; these are the rarer forms.
TEST(CalDavMultistatus, OnlyPropertiesOfTheRightNamespaceAndStatusCount)
{
    const Multistatus got = read(
        response("a.ics", "<D:getetag>\"e1\"</D:getetag><C:calendar-data>BEGIN:VCALENDAR&#13;\n&lt;</C:calendar-data>"
                          "<X:getetag xmlns:X=\"urn:x\">no</X:getetag>") +
        response("b.ics", "<D:getetag>\"e2\"</D:getetag>", "404 Not Found") +
        "<D:response><D:href>c.ics</D:href><D:status>HTTP/1.1 410 Gone</D:status></D:response>");
    ASSERT_EQ(got.resources.size(), 3u);
    EXPECT_EQ(got.resources[0].etag + got.resources[0].calendarData, "\"e1\"BEGIN:VCALENDAR\r\n<");
    EXPECT_EQ(got.resources[1].etag, ""); // its only property was not found
    EXPECT_EQ(std::vector<int>({got.resources[1].status, got.resources[2].status}), std::vector<int>({404, 410}));
}

TEST(CalDavMultistatus, WhatIsNoMultistatusIsRefused)
{
    const char* const texts[] = {
        "",
        "<html><body>Login</body></html>",
        "<multistatus><response><href>/a</href></response></multistatus>", // no DAV: namespace
        "<D:multistatus xmlns:D=\"DAV:\"><D:response>",
        "<!DOCTYPE m [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;\">]><D:multistatus xmlns:D=\"DAV:\">&b;</D:multistatus>",
    };
    for (const char* text : texts)
        EXPECT_FALSE(readMultistatus(text, kBase).ok) << text;
    EXPECT_TRUE(readDavError(R"(<error xmlns="DAV:"><valid-sync-token/></error>)", kBase).staleSyncToken);
    EXPECT_FALSE(readDavError(R"(<error xmlns="urn:x"><valid-sync-token/></error>)", kBase).staleSyncToken);
    const DavErrorBody conflict =
        readDavError(R"(<D:error xmlns:D="DAV:"><no-uid-conflict xmlns="urn:ietf:params:)"
                     R"(xml:ns:caldav"><D:href>a%40b.ics</D:href></no-uid-conflict></D:error>)",
                     kBase);
    EXPECT_TRUE(conflict.uidConflict && !conflict.staleSyncToken);
    EXPECT_EQ(conflict.conflictHref, "/cal/home/a@b.ics");
}

TEST(CalDavUrl, OnlyHttpsOrHttpToThisComputerWithoutCredentials)
{
    const std::pair<const char*, const char*> allowed[] = {
        {"https://dav.example.jp/cal/home", "https://dav.example.jp/cal/home/"},
        {"HTTPS://dav.example.jp/cal/%7ehome/#x", "https://dav.example.jp/cal/~home/"},
        {"http://127.1.2.3:5232/a/", "http://127.1.2.3:5232/a/"},
        {"http://localhost/a/", "http://localhost/a/"},
        {"http://[::1]:8080/a/", "http://[::1]:8080/a/"},
    };
    for (const auto& [url, checked] : allowed)
        EXPECT_EQ(checkServerUrl(url, UrlRole::Collection).url, checked);
    const std::pair<const char*, DavError> refused[] = {
        {"http://dav.example.jp/cal/", DavError::InsecureUrl},
        {"http://[::2]/cal/", DavError::InsecureUrl},
        {"http://localhost.example.jp/cal/", DavError::InsecureUrl},
        {"https://alice:secret@dav.example.jp/cal/", DavError::BadUrl},
        {"https://alice@dav.example.jp/cal/", DavError::BadUrl},
        {"ftp://dav.example.jp/cal/", DavError::BadUrl},
        {"file:///etc/passwd", DavError::BadUrl},
        {"dav.example.jp/cal", DavError::BadUrl},
    };
    for (const auto& [url, error] : refused) {
        const CheckedUrl checked = checkServerUrl(url, UrlRole::Collection);
        EXPECT_EQ(checked.status.error, error) << url;
        EXPECT_FALSE(checked.status.reason.empty()) << url;
    }
}
