/*
 * Table-driven tests of the patterns that find addresses in text and of the two readers that turn
 * text into a link record of type, label and target. The pattern tests come first and fix what
 * counts as an address, including partial matches inside longer text. The reader tests then run
 * fromScheme on bare targets and fromRawText on "#(label/target)" tokens. The last test joins both
 * halves: an address found somewhere in a token is not enough to make its target open outside the
 * application.
 */
#include "app/models/model_goto_link.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct PatternCase
{
    QString input;
    std::optional<QString> match; // the first match, or none
};

// Returns void because ASSERT_TRUE leaves the function with a plain return. The validity check
// must come first: an invalid QRegularExpression reports no match for any input, so the rows that
// expect none would pass against a broken pattern.
void expectMatches(const QRegularExpression &pattern, const std::vector<PatternCase> &cases)
{
    ASSERT_TRUE(pattern.isValid()) << pattern.errorString().toStdString();
    for (const PatternCase &c : cases) {
        // Adds the row's input to failure messages, since the rows share the same assertions.
        SCOPED_TRACE(c.input.toStdString());
        // match() searches for the pattern anywhere in the input, so a row's expected text can be
        // a piece from the middle of it.
        const QRegularExpressionMatch m = pattern.match(c.input);
        EXPECT_EQ(m.hasMatch(), c.match.has_value());
        // EXPECT_EQ does not stop the row, so both sides are tested again here: reading an empty
        // optional would be undefined, and captured(0) without a match would only add a second
        // failure.
        if (c.match && m.hasMatch()) {
            EXPECT_EQ(m.captured(0), *c.match);
        }
    }
}

TEST(GotoLinkTypeExt, ExternalUrlPattern)
{
    // The host needs a dot with host characters on both sides, so "localhost" finds nothing and
    // the final dot of "a.b." is left out. A character outside the allowed set ends the match
    // without failing it: with port 8080 the match stops before the colon and the path is lost
    // too. The scheme is case-sensitive. A letter before it is accepted, but "img:" before it
    // rules the match out, which keeps image tokens apart from external links.
    expectMatches(GotoLinkTypeExt::externalUrl(),
                  {
                      {"https://www.example.org", "https://www.example.org"},
                      {"http://a.b/path/x.html?q=1&r=2#top", "http://a.b/path/x.html?q=1&r=2#top"},
                      {"see https://a-b.c_d.kr/x-y now", "https://a-b.c_d.kr/x-y"},
                      {"xhttps://a.b", "https://a.b"},
                      {"http://-.-", "http://-.-"},                   // "-" is a literal in the host groups
                      {"http://a.b/.-/?%&=#", "http://a.b/.-/?%&=#"}, // and in the path
                      {"https://a.b.", "https://a.b"},
                      {"https://a.b:8080/x", "https://a.b"},
                      {"https://a.b/경로", "https://a.b/"}, // \w is ASCII only
                      {"https://a.b/x~y", "https://a.b/x"},
                      {"https://a.b/x y", "https://a.b/x"},
                      {"https://a.b/x\\y", "https://a.b/x"},
                      {"https://a.b/x+y", "https://a.b/x"},
                      {"https://localhost", std::nullopt},
                      {"HTTPS://A.B", std::nullopt},
                      {"Https://a.b", std::nullopt},
                      {"img:https://a.b/c.png", std::nullopt},
                      {"img:http://a.b", std::nullopt},
                      {"ftp://a.b", std::nullopt},
                      {"https://한국.kr", std::nullopt},
                      {"https:/a.b", std::nullopt},
                      {"", std::nullopt},
                  });
}

TEST(GotoLinkTypeExt, ImgUrlPattern)
{
    // "img:" must stand directly before the scheme but is not part of the captured text, so the
    // match can be used as the address itself. The scheme is not limited to web ones: file and
    // javascript rows match as long as a dotted host follows. Refusing those is left to
    // fromRawText, as the last test shows. The file row with three slashes fails because its host
    // is empty.
    expectMatches(GotoLinkTypeExt::imgUrl(),
                  {
                      {"img:https://a.b/c.png", "https://a.b/c.png"},
                      {"img:ftp://a.b/c", "ftp://a.b/c"},
                      {"xximg:https://a-1.b2/c?d=e", "https://a-1.b2/c?d=e"},
                      {"img:https://a.b/c d.png", "https://a.b/c"},
                      {"img:file://server.share/x.png", "file://server.share/x.png"},
                      {"img:javascript://a.b/x", "javascript://a.b/x"},
                      {"https://a.b/c.png", std::nullopt},
                      {"IMG:https://a.b", std::nullopt},
                      {"img: https://a.b", std::nullopt},
                      {"img:file:///etc/passwd", std::nullopt},
                      {"img:https://localhost/x", std::nullopt},
                  });
}

TEST(GotoLinkTypeExt, NamesAndDefaultTargets)
{
    EXPECT_EQ(GotoLinkTypeExt::name(GotoLinkType::faqLink), QStringLiteral("자주 묻는 질문"));
    EXPECT_EQ(GotoLinkTypeExt::gotoUrlScreen(GotoLinkType::tipsLink), QStringLiteral("goto:?screen=cstips"));
    // These types have no fixed screen in the application, so both lookups give a result that
    // tests as false. Code that uses the name or the default target has to check for that first.
    for (GotoLinkType type : {GotoLinkType::external, GotoLinkType::img, GotoLinkType::none}) {
        EXPECT_FALSE(GotoLinkTypeExt::name(type));
        EXPECT_FALSE(GotoLinkTypeExt::gotoUrlScreen(type));
    }
}

struct LinkCase
{
    QString input;
    GotoLinkType type;
    QString label;
    QString link;
};

// Takes the reader as a plain function pointer, so fromScheme and fromRawText can share one loop
// and one table layout.
void expectLinks(ModelGotoLink (*read)(const QString &), const std::vector<LinkCase> &cases)
{
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        const ModelGotoLink link = read(c.input);
        // Compared as integers so that a mismatch prints two readable numbers.
        EXPECT_EQ(static_cast<int>(link.type()), static_cast<int>(c.type));
        // QString treats null and empty as equal, so a "" in the table accepts either for the
        // label and the link.
        EXPECT_EQ(link.label(), c.label);
        EXPECT_EQ(link.link(), c.link);
    }
}

TEST(ModelGotoLink, FromScheme)
{
    using T = GotoLinkType;
    // The type follows from the screen value alone; further parameters such as id=31 or tab=2 do
    // not change it and stay in the link. The link is the input unchanged even when the type is
    // none, and the label is empty throughout.
    expectLinks(&ModelGotoLink::fromScheme,
                {
                    {"goto:?screen=faq", T::faqLink, "", "goto:?screen=faq"},
                    {"goto:?screen=cstips", T::tipsLink, "", "goto:?screen=cstips"},
                    {"goto:?screen=event&id=31", T::eventLink, "", "goto:?screen=event&id=31"},
                    {"goto:?screen=replay&category=2&prog=880", T::replayLink, "", "goto:?screen=replay&category=2&prog=880"},
                    {"goto:?screen=settings&tab=2", T::settingsLink, "", "goto:?screen=settings&tab=2"},
                    {"goto:?screen=home", T::none, "", "goto:?screen=home"},
                    {"https://www.example.org", T::none, "", "https://www.example.org"},
                    {"", T::none, "", ""},
                });
}

TEST(ModelGotoLink, FromRawText)
{
    using T = GotoLinkType;
    // Text without both "#(" and ")" becomes the label unchanged. Inside a token the label ends at
    // the first slash, so the upper-case address yields "HTTPS:". A known name alone brings its
    // default target, but an explicit target wins: the FAQ label with screen=settings gives
    // settingsLink. Spaces inside a goto target are dropped, turning "event & id=31" into
    // "event&id=31". An external link keeps the whole target, including the Korean path that the
    // pattern itself would cut off.
    expectLinks(&ModelGotoLink::fromRawText,
                {
                    {"안녕하세요", T::none, "안녕하세요", ""},
                    {"goto:?screen=faq", T::none, "goto:?screen=faq", ""},
                    {"#(자주 묻는 질문", T::none, "#(자주 묻는 질문", ""},
                    {"#(자주 묻는 질문)", T::faqLink, "자주 묻는 질문", "goto:?screen=faq"},
                    {"#(팟캐스트)", T::replayLink, "팟캐스트", "goto:?screen=replay"},
                    {"#(\u3000이벤트\u3000)", T::eventLink, "이벤트", "goto:?screen=event"},
                    {"#( 연말 이벤트 / goto:?screen=event&id=31 )", T::eventLink, "연말 이벤트", "goto:?screen=event&id=31"},
                    {"#(공지/goto:?screen=event & id=31)", T::eventLink, "공지", "goto:?screen=event&id=31"},
                    {"#(자주 묻는 질문/goto:?screen=settings)", T::settingsLink, "자주 묻는 질문", "goto:?screen=settings"},
                    {"#(이용팁 보기/tips)", T::tipsLink, "이용팁 보기", "goto:?screen=cstips"},
                    {"#(a/b/c 환경설정)", T::settingsLink, "환경설정", "goto:?screen=settings"},
                    {"#(공식 홈페이지/https://www.example.org/a/b?c=d)", T::external, "공식 홈페이지",
                     "https://www.example.org/a/b?c=d"},
                    {"#(안내 / https://www.example.org/안내)", T::external, "안내", "https://www.example.org/안내"},
                    {"#(img:https://img.example.org/a/b.png)", T::img, "", "https://img.example.org/a/b.png"},
                    {"#(그냥 텍스트/아무거나)", T::none, "그냥 텍스트", ""},
                    {"#(그냥 텍스트/아무/거나)", T::none, "그냥 텍스트", ""},
                    {"#(HTTPS://WWW.EXAMPLE.ORG)", T::none, "HTTPS:", ""},
                    {"#()", T::none, "", ""},
                });
}

// The address patterns are not anchored, so a token can carry a web address beside
// something else. Whatever the record would have opened or loaded outside the application
// must be a web address; otherwise the token reads as plain text.
TEST(ModelGotoLink, OutsideTargetsAreOnlyWebAddresses)
{
    using T = GotoLinkType;
    // A refused target keeps its label but loses its link. The row with a line break begins with a
    // proper web address and is still refused, so testing the start of the target is not
    // sufficient. In the goto row the screen wins over the address behind it: label and link both
    // become the FAQ defaults, and "보기" is dropped. Refused image tokens have an empty label as
    // well.
    expectLinks(&ModelGotoLink::fromRawText,
                {
                    {"#(보기/file:///C:/Windows/win.ini https://a.b)", T::none, "보기", ""},
                    {"#(보기/javascript:alert(1)//https://a.b)", T::none, "보기", ""},
                    {"#(보기/\\\\server\\share https://a.b)", T::none, "보기", ""},
                    {"#(보기/https://a.b/x\nfile:///etc/passwd)", T::none, "보기", ""},
                    {"#(보기/goto:?screen=faq https://a.b)", T::faqLink, "자주 묻는 질문", "goto:?screen=faq"},
                    {"#(img:file://server.share/x.png)", T::none, "", ""},
                    {"#(img:javascript://a.b/x)", T::none, "", ""},
                    {"#(사진 img:https://a.b/c.png)", T::none, "", ""},
                });
}

} // namespace
