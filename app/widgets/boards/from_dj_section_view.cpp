/*
 * Turns the load state of one section into what stands on the screen. The constructor and each
 * changed signal of the controller lead to follow(), which compares the state with the one last
 * shown, builds the content when the list is ready, and then sets the state, the height and the
 * visibility.
 */
#include "app/widgets/boards/from_dj_section_view.h"

#include "app/widgets/kit/async_content.h"

#include <QVBoxLayout>

FromDJSectionView::FromDJSectionView(PanelFromDJBoardController &controller, PanelFromDJBoardController::Section section, Build build,
                                     bool hideWhenEmpty, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_section(section)
    , m_build(std::move(build))
    , m_hideWhenEmpty(hideWhenEmpty)
    , m_content(new AsyncContent)
{
    m_content->setEmptyText(QString());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_content);
    connect(m_content, &AsyncContent::retryRequested, this, [this] { m_controller.reload(m_section); });
    connect(&m_controller, &PanelFromDJBoardController::changed, this, &FromDJSectionView::follow);
    follow();
}

void FromDJSectionView::setEmptyText(const QString &text)
{
    m_content->setEmptyText(text);
}

void FromDJSectionView::follow()
{
    const LoadState state = m_controller.state(m_section);
    // Every state but ready leaves m_built false, so ready, loading, ready builds the content
    // twice, while a second ready in a row stops here.
    if (state == m_shown && (state != LoadState::ready || m_built))
        return;
    m_shown = state;
    if (state == LoadState::ready) {
        m_content->setContent(m_build(m_content->contentHost()));
        m_built = true;
    } else {
        m_built = false;
    }
    m_content->setState(state);
    // A section while its list loads or failed keeps some room for the progress or the error.
    m_content->setMinimumHeight(state == LoadState::loading || state == LoadState::error ? 150 : 0);
    // Without the parent check below, showing a section that has no parent yet would open it as a
    // window.
    if (m_hideWhenEmpty && state == LoadState::empty)
        setVisible(false);
    else if (isHidden() && parentWidget())
        setVisible(true);
}
