#pragma once

#include "app/models/model_cs_question.h"
#include "app/navigation/route_state_base.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class AsyncContent;
class GotoManager;
class QPushButton;
class QVBoxLayout;
class CsListController;

namespace toolkit {
class AppContext;
}

// The help desk's usage tips by title; a tap counts a view and opens the tip. A pending
// "cstips" link that names a tip opens it as soon as the list is there, and is cleared once
// the tip has been closed.
class RouteTipsList : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 80;
    static constexpr auto kLinkScreen = "cstips";
    static constexpr auto kNextAsset = "assets/images/ic_setting/ic_next.png";

    explicit RouteTipsList(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteTipsList() override;

    AsyncContent *content() const { return m_content; }
    const QList<ModelCSQuestion> &tips() const;
    QList<QPushButton *> rows() const;

    QCoro::Task<void> load();
    // Counts the tip's view and shows its page; completes when the page is closed.
    QCoro::Task<void> openTip(ModelCSQuestion tip);

private:
    void showRows();
    QCoro::Task<void> followLink();

    GotoManager &m_goto;
    std::unique_ptr<CsListController> m_controller;
    AsyncContent *m_content;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
};
