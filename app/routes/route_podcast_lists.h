#pragma once

#include "app/models/model_podcast.h"
#include "app/navigation/route_state_base.h"
#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class AsyncContent;
class CommonAppBar;
class QVBoxLayout;

// The frame of the full lists of the podcast page and my page: the app bar with its way back
// over a body that loads each time the screen is shown, with the kit's error and retry when it cannot.
class RouteListFrame : public RouteStateBase
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 100;

    AsyncContent *body() const { return m_body; }
    CommonAppBar *appBar() const { return m_appBar; }
    QList<QWidget *> rows() const { return m_rows; }

    // Loads the list again and shows it.
    QCoro::Task<void> load();

protected:
    RouteListFrame(const toolkit::AppContext &context, CommonAppBar *appBar, int margin, QWidget *parent);
    // The rows of the list; none when it could not be had.
    virtual QCoro::Task<std::optional<QList<QWidget *>>> fetchRows() = 0;
    void showEvent(QShowEvent *event) override;
    // Puts a line between the app bar and the list.
    void setNote(QWidget *note);
    // Separates the rows by thin lines.
    void setDividers(bool on) { m_dividers = on; }

    toolkit::AppContext m_context;

private:
    CommonAppBar *m_appBar;
    AsyncContent *m_body;
    QVBoxLayout *m_rowsLayout;
    QList<QWidget *> m_rows;
    bool m_loading = false;
    bool m_dividers = false;
};
