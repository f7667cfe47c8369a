/*
 * Gives the board tests their common ground: the paths that answers are routed on, builders for
 * the JSON in those answers, a sample programme, and a fixture that adds a programme home's
 * controller to the reply services of its base. A test routes its answers first, then shows a
 * widget or pushes a detail page, and afterwards reads the recorded requests or the value the page
 * was popped with.
 */
#pragma once

#include "app/controllers/controller_route_program_home.h"
#include "app/models/model_program.h"
#include "app/widgets/boards/panel_detail_text.h"
#include "tests/app/widgets/replies/reply_fixture.h"
#include "toolkit/fire_and_forget.h"

#include <QJsonArray>
#include <QUrlQuery>

#include <memory>

namespace board_testing {

using namespace reply_testing;
using fakes::FakeReply;

inline const QString kToDjList = QStringLiteral("/50/07/GetInfo_ToDJ_List_Page_ByTextType.asp");
inline const QString kDelToDj = QStringLiteral("/50/07/Del_ToDJ_Item.asp");
inline const QString kWriteToDj = QStringLiteral("/50/07/Write_ToDJ_Item.asp");
inline const QString kPhotoList = QStringLiteral("/50/06/GetInfo_FromDJ_Photo_List.asp");
inline const QString kPollList = QStringLiteral("/50/06/GetInfo_FromDJ_Poll_List.asp");
inline const QString kNoticeList = QStringLiteral("/50/06/GetInfo_FromDJ_Notice_List.asp");
constexpr int kBoardPid = 1006;
// A member other than the signed-in one.
constexpr int kOtherMember = 2003;

inline QJsonObject textJson(qint64 textID, int userNo, int textType = 0, int blocked = 0)
{
    return QJsonObject{
        {QStringLiteral("textID"), textID},
        {QStringLiteral("textType"), textType},
        {QStringLiteral("title"), QStringLiteral("글 %1").arg(textID)},
        {QStringLiteral("content"), QStringLiteral("본문 %1").arg(textID)},
        {QStringLiteral("modDate"), QStringLiteral("2026-12-14 12:05:00")},
        {QStringLiteral("userNo"), userNo},
        {QStringLiteral("dispName"), QStringLiteral("청취자%1").arg(userNo)},
        {QStringLiteral("cntReply"), 2},
        {QStringLiteral("blocked"), blocked},
    };
}

// Wraps the items in an object with one key. An empty list still writes the key, as
// {"Prog_Poll":[]}, which differs from the bare "{}" some tests answer with.
inline QByteArray listOf(const QString &key, const QList<QJsonObject> &items)
{
    QJsonArray list;
    for (const QJsonObject &item : items)
        list.append(item);
    return QJsonDocument(QJsonObject{{key, list}}).toJson(QJsonDocument::Compact);
}

inline ModelProgram boardProgramme()
{
    ModelProgram program;
    program.pid = kBoardPid;
    program.ch = 1;
    program.station = 0;
    program.pName = QStringLiteral("커피 한 잔의 수다");
    program.noticeProg = QStringLiteral("사연을 보내 주세요.");
    program.useHome = 1;
    return program;
}

// A page's result, kept once it arrives.
template<typename T>
std::shared_ptr<std::optional<T>> started(QCoro::Task<T> task)
{
    // Shared by the test and the running coroutine, so the slot stays valid whichever of them ends
    // first. It holds nullopt until the task finishes.
    auto out = std::make_shared<std::optional<T>>();
    toolkit::fireAndForget(
        [](QCoro::Task<T> running, std::shared_ptr<std::optional<T>> result) -> QCoro::Task<void> {
            // The task and the slot come in as parameters, which are kept in the coroutine frame.
            // Captures would die with the temporary lambda at the first suspension.
            const T value = co_await std::move(running);
            *result = value;
        }(std::move(task), out),
        QStringLiteral("test"));
    return out;
}

// The reply-list services with a programme home's controller for the header controls.
class BoardTest : public ReplyTest
{
public:
    void SetUp() override
    {
        ReplyTest::SetUp();
        RouteProgramHomeController::Services services;
        services.signIn = &login;
        services.myData = &myData;
        services.dialogs = &dialogs;
        // The controller gets the addresses of the base fixture's fakes, so the base SetUp has to
        // run before this.
        home = std::make_unique<RouteProgramHomeController>(boardProgramme(), services);
        // Replies answer empty unless a test says otherwise.
        for (const char *path : {"/50/07/GetInfo_ToDJ_Reply.asp", "/50/06/GetInfo_FromDJ_Photo_Reply.asp"})
            server.route(QString::fromLatin1(path), FakeReply::json("{}"));
    }
    void TearDown() override
    {
        // Pages in the window were given home.get(), so the window goes before the controller they
        // point to.
        window.reset();
        home.reset();
        ReplyTest::TearDown();
    }

    // Pushes a detail page over the first page of the root navigator; its result lands in the
    // returned value.
    std::shared_ptr<std::optional<QVariant>> pushDetail(DetailTextValues values)
    {
        // A second push in the same test reuses the window and stacks its page on the first.
        if (!window)
            show<QWidget>([] { return new QWidget; });
        // The builder also sets detail, so after several pushes it names the page built last. As a
        // QPointer it turns null when that page is deleted.
        auto *route = new toolkit::PageRoute([this, values] { return detail = new PanelDetailText(context, home.get(), values); });
        auto result = started(window->push(route));
        settle();
        return result;
    }
    // The query values of the requests to path.
    QStringList sentValues(const QString &path, const QString &name) const
    {
        QStringList values;
        for (const fakes::RecordedRequest &request : server.requestsTo(path))
            values.append(param(request, name));
        return values;
    }

    std::unique_ptr<RouteProgramHomeController> home;
    QPointer<PanelDetailText> detail;
};

} // namespace board_testing
