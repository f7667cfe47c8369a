#include "app/routes/route_my.h"

#include "app/managers/manager_my_data.h"
#include "app/routes/route_my_lists.h"
#include "app/routes/rozizi_navigator.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/page_route.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

RouteMy::RouteMy(const toolkit::AppContext &context, QWidget *parent)
    : RoutePlaceholder(QStringLiteral("MY"), parent)
    , m_context(context)
{
    const auto entry = [this](const QString &name, const QString &text, std::function<QWidget *()> build) {
        auto *button = new QPushButton(text);
        button->setObjectName(name);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        auto *column = static_cast<QVBoxLayout *>(layout());
        column->insertWidget(column->count() - 1, button, 0, Qt::AlignHCenter);
        connect(button, &QPushButton::clicked, this, [this, build] {
            toolkit::fireAndForget(RoziziNavigator::push(this, new toolkit::PageRoute(build)), QStringLiteral("RouteMy"));
        });
    };
    entry(QStringLiteral("myAttendEntry"), QStringLiteral("나의 출석기록"), [context] { return new RouteMyAttend(context); });
    // The lists as they are now: the rows' subscribe buttons change MyDataManager's own.
    entry(QStringLiteral("mySubPodcastEntry"), QStringLiteral("구독한 팟캐스트"), [context] {
        const MyDataManager *myData = context.find<MyDataManager>();
        return new RouteMySubPodcast(context, myData ? myData->subscribedPodcasts() : QList<ModelPodcastProgram>{});
    });
    entry(QStringLiteral("mySubProgramEntry"), QStringLiteral("구독한 프로그램"), [context] {
        const MyDataManager *myData = context.find<MyDataManager>();
        return new RouteMySubProgram(context, myData ? myData->subscribedPrograms() : QList<ModelSubscribeProg>{});
    });
}
