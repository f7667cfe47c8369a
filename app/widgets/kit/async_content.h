#pragma once

#include "app/controllers/load_state.h"

#include <QPointer>
#include <QWidget>

class PagedLoaderBase;
class QLabel;
class QPushButton;
class QStackedLayout;

// The body of a screen that loads: nothing while loading, the content when ready, the empty
// text, or the one error text with "다시 시도". It fills only the body, so the screen's app
// bar and its way back stay whatever happens. Bound to a PagedLoader it follows the
// loader's state and shows a retry line under the rows when a further page (or a reload
// that kept its rows) failed.
class AsyncContent : public QWidget
{
    Q_OBJECT
public:
    explicit AsyncContent(QWidget *content = nullptr, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    QWidget *content() const { return m_content.data(); }
    // What holds the content: content made in it is not moved when set (a filled widget moved
    // into another has the style sheets of all its widgets applied again).
    QWidget *contentHost() const { return m_contentPage; }
    void setEmptyText(const QString &text);

    LoadState state() const { return m_state; }
    void setState(LoadState state);

    // Follows loader (its state and retry line); the retry buttons then ask the loader again.
    void bind(PagedLoaderBase *loader);

    QPushButton *retryButton() const { return m_retry; }
    QWidget *retryLine() const { return m_retryLine; }

Q_SIGNALS:
    // A retry button was pressed (also when bound: after the loader was asked again).
    void retryRequested();

private:
    void followLoader();
    void onRetry();

    QStackedLayout *m_stack;
    QWidget *m_loadingPage;
    QWidget *m_contentPage;
    QLabel *m_empty;
    QWidget *m_errorPage;
    QPushButton *m_retry;
    QWidget *m_retryLine;
    QPushButton *m_lineRetry;
    QPointer<QWidget> m_content;
    QPointer<PagedLoaderBase> m_loader;
    LoadState m_state = LoadState::loading;
};
