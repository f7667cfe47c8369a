// The account package's web view on the real browser engine: a page without a view posts
// the start request and reads the return page's body, against pages served on 127.0.0.1.
#include "account/webview/engine_web_view.h"
#include "testkit/fake_http_server.h"
#include "tests/support/test_helpers.h"

#include <gtest/gtest.h>

using fakes::FakeReply;

// Read by AddressSanitizer in sanitizer builds: the browser engine frees some of its own
// objects with a sized delete of another size, a false alarm inside that library.
extern "C" const char *__asan_default_options()
{
    return "alloc_dealloc_mismatch=0:detect_leaks=0:new_delete_type_mismatch=0";
}

namespace {

TEST(EngineWebView, PostsTheStartRequestAndReadsTheReturnPagesBody)
{
    // The engine's sandbox cannot start as root, as this test may run; only here.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");

    fakes::FakeHttpServer server;
    ASSERT_TRUE(server.listen());
    server.route(QStringLiteral("/mobile/sms.asp"),
                 FakeReply::bytes("<html><body><a href=\"/mobile/ret.asp\">next</a></body></html>", "text/html; charset=utf-8"));
    const QByteArray result = R"({"Result":"SUC","KMCInfo":{"userName":"홍길동"}})";
    server.route(QStringLiteral("/mobile/ret.asp"),
                 FakeReply::bytes("<html><head><meta charset=\"utf-8\"></head><body>" + result + "</body></html>",
                                  "text/html; charset=utf-8"));

    vav_auth_webview::EngineWebView view(false);
    EXPECT_EQ(view.widget(), nullptr);
    QList<QUrl> stopped;
    QObject::connect(&view, &vav_auth::WebView::loadStopped, [&](const QUrl &url) { stopped.append(url); });

    const QUrl start = QUrl(server.origin().toString() + QStringLiteral("/mobile/sms.asp"));
    view.load(vav_auth::WebRequest{start,
                                   "POST",
                                   {{"Content-Type", "application/x-www-form-urlencoded"}, {"user-agent", "Mozilla/5.0 test"}},
                                   "appType=1&reqType=3&userNo=10001"});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !stopped.isEmpty(); }, 60000));
    const QList<fakes::RecordedRequest> posts = server.requestsTo(QStringLiteral("/mobile/sms.asp"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().method, QStringLiteral("POST"));
    EXPECT_EQ(posts.first().body, QByteArray("appType=1&reqType=3&userNo=10001"));
    EXPECT_EQ(posts.first().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_FALSE(view.canGoBack());

    view.load(vav_auth::WebRequest{QUrl(server.origin().toString() + QStringLiteral("/mobile/ret.asp")), "GET", {}, {}});
    ASSERT_TRUE(testing_support::waitUntil([&] { return stopped.size() >= 2; }, 60000));
    EXPECT_TRUE(view.canGoBack());
    const QVariant body = testing_support::runTask(view.evaluate(QStringLiteral("document.getElementsByTagName('body')[0].innerHTML")));
    EXPECT_EQ(body.toString(), QString::fromUtf8(result));
}

} // namespace
