#pragma once

#include "app/navigation/route_state_base.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class AsyncContent;
class ExpandableRow;
class FastScrollArea;
class GotoManager;
class QVBoxLayout;
class CsListController;

namespace toolkit {
class AppContext;
}

// The help desk's frequently asked questions: each entry a question that opens to show its
// answer (plain text); every opening by the listener counts a view. A pending "faq" link
// that names an entry opens the page with that entry (the last with its ID) open, scrolled
// to the top; the link is cleared once the list is there.
class RouteFaq : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 80;
    static constexpr auto kLinkScreen = "faq";

    explicit RouteFaq(const toolkit::AppContext &context, QWidget *parent = nullptr);
    ~RouteFaq() override;

    AsyncContent *content() const { return m_content; }
    FastScrollArea *scrollArea() const { return m_scroll; }
    QList<ExpandableRow *> rows() const;

    QCoro::Task<void> load();

private:
    void showRows(std::optional<qint64> targetID);
    void bringToTop(int row);
    void stopFollowing();

    GotoManager &m_goto;
    std::unique_ptr<CsListController> m_controller;
    AsyncContent *m_content;
    FastScrollArea *m_scroll;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
    // Following a linked entry to the top (see bringToTop).
    bool m_following = false;
    bool m_scrollingToEntry = false;
    QMetaObject::Connection m_followRange;
    QMetaObject::Connection m_followScroll;
};
