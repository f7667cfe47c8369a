/*
 * Stacks four pages, one for each load state, and shows one at a time. The state is set by hand
 * through setState() or, after bind(), taken from the loader at each of its changes. The retry
 * line sits inside the content page, so a failure that leaves rows on show can be reported without
 * hiding them. Both retry buttons end in onRetry(), which serves bound and unbound use alike.
 */
#include "app/widgets/kit/async_content.h"

#include "app/controllers/paged_loader.h"
#include "app/utils/rozizi_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QPushButton *retryButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(loadstate::retryText(), parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { color: @text; background: white; border: 1px solid @lineStrong;"
                                             " border-radius: 6px; padding: 6px 16px; @small; }"));
    return button;
}

QLabel *greyText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @body; }"));
    return label;
}

// While loading: three quiet grey dots in the middle.
class LoadingDots : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RoziziTheme::color(ThemeColor::lineStrong));
        // The dots are 8 across with centres 16 apart, which leaves gaps of 8. In a widget 100
        // wide they stand at 34, 50 and 66.
        const QPointF centre = QRectF(rect()).center();
        for (int i = -1; i <= 1; ++i)
            painter.drawEllipse(centre + QPointF(i * 16, 0), 4, 4);
    }
};

} // namespace

AsyncContent::AsyncContent(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AsyncContent"));
    m_stack = new QStackedLayout(this);
    m_loadingPage = new LoadingDots(this);
    m_loadingPage->setObjectName(QStringLiteral("asyncLoading"));
    m_stack->addWidget(m_loadingPage);

    m_contentPage = new QWidget(this);
    auto *contentLayout = new QVBoxLayout(m_contentPage);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_retryLine = new QWidget(m_contentPage);
    m_retryLine->setObjectName(QStringLiteral("asyncRetryLine"));
    auto *lineLayout = new QHBoxLayout(m_retryLine);
    lineLayout->setContentsMargins(16, 8, 16, 8);
    auto *lineText = greyText(loadstate::errorText(), m_retryLine);
    lineText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Replaces the style sheet set by greyText(), since this line uses the smaller caption text.
    lineText->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textSecondary; @caption; }"));
    lineLayout->addWidget(lineText, 1);
    // The leading :: picks the helper above; inside the class the plain name means the accessor
    // retryButton().
    m_lineRetry = ::retryButton(QStringLiteral("asyncLineRetry"), m_retryLine);
    lineLayout->addWidget(m_lineRetry);
    // Hidden until followLoader() finds a reason for it, so without a bound loader the line does
    // not appear.
    m_retryLine->hide();
    contentLayout->addWidget(m_retryLine);
    m_stack->addWidget(m_contentPage);

    m_empty = greyText(QString(), this);
    m_empty->setObjectName(QStringLiteral("asyncEmpty"));
    m_stack->addWidget(m_empty);

    m_errorPage = new QWidget(this);
    m_errorPage->setObjectName(QStringLiteral("asyncError"));
    auto *errorLayout = new QVBoxLayout(m_errorPage);
    errorLayout->addStretch(1);
    auto *errorText = greyText(loadstate::errorText(), m_errorPage);
    errorText->setObjectName(QStringLiteral("asyncErrorText"));
    errorLayout->addWidget(errorText);
    m_retry = ::retryButton(QStringLiteral("asyncRetry"), m_errorPage);
    errorLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorLayout->addStretch(1);
    m_stack->addWidget(m_errorPage);

    connect(m_retry, &QPushButton::clicked, this, &AsyncContent::onRetry);
    connect(m_lineRetry, &QPushButton::clicked, this, &AsyncContent::onRetry);
    if (content)
        setContent(content);
    setState(LoadState::loading);
}

// Takes the place of the earlier content, which is deleted once control is back in the event loop,
// so a call from one of its own signal handlers does not destroy it midway. Null leaves the page
// with the retry line alone.
void AsyncContent::setContent(QWidget *content)
{
    // The cast holds because the constructor gives the content page a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(m_contentPage->layout());
    if (m_content) {
        layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        layout->insertWidget(0, content, 1);
}

void AsyncContent::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

void AsyncContent::setState(LoadState state)
{
    m_state = state;
    switch (state) {
    case LoadState::loading: m_stack->setCurrentWidget(m_loadingPage); break;
    case LoadState::ready: m_stack->setCurrentWidget(m_contentPage); break;
    case LoadState::empty: m_stack->setCurrentWidget(m_empty); break;
    case LoadState::error: m_stack->setCurrentWidget(m_errorPage); break;
    }
}

void AsyncContent::bind(PagedLoaderBase *loader)
{
    // Cuts only the connections from the old loader to this widget; those to other receivers stay.
    if (m_loader)
        disconnect(m_loader, nullptr, this, nullptr);
    m_loader = loader;
    if (loader)
        connect(loader, &PagedLoaderBase::changed, this, &AsyncContent::followLoader);
    // The loader may have finished before it was bound, so its present state is taken over without
    // waiting for a change. With null, the last state and retry line stay as they are.
    followLoader();
}

void AsyncContent::followLoader()
{
    if (!m_loader)
        return;
    setState(m_loader->state());
    // A failure with no rows to keep already has the error page, so the line is meant only for the
    // ready state. For example, a failed second page leaves the first one on show with the line
    // below it.
    m_retryLine->setVisible(m_loader->state() == LoadState::ready && m_loader->failure() != PagedLoaderBase::Failure::none);
}

void AsyncContent::onRetry()
{
    // The loader goes first, so listeners to the signal find the retry already requested.
    if (m_loader)
        m_loader->retry();
    Q_EMIT retryRequested();
}
