// What the client reads from a server's multistatus replies and which URLs it talks to at all.
#include "exchange/CalDavMultistatus.h"
#include "exchange/CalDavUrl.h"

#include <gtest/gtest.h>

using namespace kal::caldav;

namespace {

const std::string kBase = "https://dav.example.jp/cal/home/";

std::string multistatus(const std::string& responses)
{
    return R"(<?xml version="1.0"?><D:multistatus xmlns:D="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">)" +
           responses + "</D:multistatus>";
}

std::string response(const std::string& href, const std::string& props, const char* status = "HTTP/1.1 200 OK")
{
    return "<D:response><D:href>" + href + "</D:href><D:propstat><D:prop>" + props + "</D:prop><D:status>" + status +
           "</D:status></D:propstat></D:response>";
}

} // namespace

TEST(CalDavMultistatus, HrefsComeOutAsOneSpellingOfThePath)
{
    struct Case {
        const char* href;
        const char* path; // "" when left out
    };
    const Case cases[] = {
        {"/cal/home/a.ics", "/cal/home/a.ics"},
        {"https://DAV.example.jp:443/cal/home/a.ics", "/cal/home/a.ics"},
        {"a%40b.ics", "/cal/home/a@b.ics"},
        {"a@b.ics", "/cal/home/a@b.ics"},
        {"%e4%bc%9a.ics", "/cal/home/%E4%BC%9A.ics"},
        {"会 議.ics", "/cal/home/%E4%BC%9A%20%E8%AD%B0.ics"},
        {"../work/x%2Fy.ics", "/cal/work/x%2Fy.ics"},
        {" /cal/home/b.ics\n", "/cal/home/b.ics"},
        {"https://other.example.jp/cal/home/a.ics", ""},
        {"http://dav.example.jp/cal/home/a.ics", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.href);
        const Multistatus read = readMultistatus(multistatus(response(c.href, "<D:getetag>\"1\"</D:getetag>")), kBase);
        ASSERT_TRUE(read.ok);
        if (*c.path) {
            ASSERT_EQ(read.resources.size(), 1u);
            EXPECT_EQ(read.resources[0].href, c.path);
            EXPECT_EQ(read.resources[0].etag, "\"1\"");
        } else {
            EXPECT_TRUE(read.resources.empty());
            EXPECT_EQ(read.foreignHrefs, 1);
        }
    }
}

TEST(CalDavMultistatus, PropertiesAndStatusesAreReadByNamespace)
{
    const std::string collection = response(
        "/cal/home/",
        R"(<D:resourcetype><D:collection/><C:calendar/></D:resourcetype><D:displayname> 家族 </D:displayname>)"
        R"(<CS:getctag xmlns:CS="http://calendarserver.org/ns/">"c7"</CS:getctag><D:sync-token>tok-1</D:sync-token>)"
        R"(<C:supported-calendar-component-set><C:comp name="vevent"/></C:supported-calendar-component-set>)");
    const std::string item = response("a.ics", R"(<D:getetag>"e1"</D:getetag><C:calendar-data>BEGIN:VCALENDAR&#13;)"
                                               "\n&lt;</C:calendar-data><X:getetag xmlns:X=\"urn:x\">no</X:getetag>");
    const std::string lacking = "<D:response><D:href>b.ics</D:href><D:propstat><D:prop><D:getetag/></D:prop>"
                                "<D:status>HTTP/1.1 404 Not Found</D:status></D:propstat></D:response>";
    const std::string removed = "<D:response><D:href>c.ics</D:href><D:status>HTTP/1.1 404 Not Found</D:status>"
                                "</D:response><D:sync-token>tok-2</D:sync-token>";
    const Multistatus read = readMultistatus(multistatus(collection + item + lacking + removed), kBase);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.resources.size(), 4u);
    const DavResource& home = read.resources[0];
    EXPECT_TRUE(home.isCollection && home.isCalendar);
    EXPECT_EQ(home.displayName, "家族");
    EXPECT_EQ(home.ctag, "\"c7\"");
    EXPECT_EQ(home.syncToken, "tok-1");
    EXPECT_TRUE(home.componentsListed);
    EXPECT_EQ(home.components, std::vector<std::string>{"VEVENT"});
    EXPECT_EQ(read.resources[1].etag, "\"e1\"");
    EXPECT_EQ(read.resources[1].calendarData, "BEGIN:VCALENDAR\r\n<");
    EXPECT_FALSE(read.resources[1].isCollection);
    EXPECT_EQ(read.resources[2].status, 404);
    EXPECT_EQ(read.resources[2].etag, "");
    EXPECT_EQ(read.resources[3].status, 404);
    EXPECT_EQ(read.syncToken, "tok-2");
}

TEST(CalDavMultistatus, WhatIsNoMultistatusIsRefused)
{
    const char* const texts[] = {
        "",
        "<html><body>Login</body></html>",
        "<multistatus><response><href>/a</href></response></multistatus>", // no DAV: namespace
        "<D:multistatus xmlns:D=\"DAV:\"><D:response>",
        "<!DOCTYPE m [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><D:multistatus xmlns:D=\"DAV:\">&b;"
        "</D:multistatus>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readMultistatus(text, kBase).ok);
    }
    EXPECT_TRUE(davErrorNames(R"(<error xmlns="DAV:"><valid-sync-token/></error>)", "valid-sync-token"));
    EXPECT_FALSE(davErrorNames(R"(<error xmlns="urn:x"><valid-sync-token/></error>)", "valid-sync-token"));
}

TEST(CalDavUrl, OnlyHttpsOrHttpToThisComputerWithoutCredentials)
{
    struct Case {
        const char* url;
        DavError error;
        const char* checked;
    };
    const Case cases[] = {
        {"https://dav.example.jp/cal/home", DavError::None, "https://dav.example.jp/cal/home/"},
        {"HTTPS://dav.example.jp/cal/%7ehome/#x", DavError::None, "https://dav.example.jp/cal/~home/"},
        {"http://127.0.0.1:5232/alice/cal/", DavError::None, "http://127.0.0.1:5232/alice/cal/"},
        {"http://127.1.2.3/a/", DavError::None, "http://127.1.2.3/a/"},
        {"http://localhost/a/", DavError::None, "http://localhost/a/"},
        {"http://[::1]:8080/a/", DavError::None, "http://[::1]:8080/a/"},
        {"http://dav.example.jp/cal/", DavError::InsecureUrl, ""},
        {"http://192.168.1.2/cal/", DavError::InsecureUrl, ""},
        {"http://[::2]/cal/", DavError::InsecureUrl, ""},
        {"http://localhost.example.jp/cal/", DavError::InsecureUrl, ""},
        {"https://alice:secret@dav.example.jp/cal/", DavError::BadUrl, ""},
        {"https://alice@dav.example.jp/cal/", DavError::BadUrl, ""},
        {"ftp://dav.example.jp/cal/", DavError::BadUrl, ""},
        {"file:///etc/passwd", DavError::BadUrl, ""},
        {"dav.example.jp/cal", DavError::BadUrl, ""},
        {"", DavError::BadUrl, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const CheckedUrl checked = checkServerUrl(c.url, UrlRole::Collection);
        EXPECT_EQ(checked.status.error, c.error);
        EXPECT_EQ(checked.status.reason.empty(), c.error == DavError::None);
        if (c.error == DavError::None) {
            EXPECT_EQ(checked.url, c.checked);
        }
    }
}
