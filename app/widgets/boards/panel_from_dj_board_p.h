#pragma once

#include "app/controllers/panel_from_dj_board_controller.h"
#include "app/models/model_program.h"
#include "app/widgets/boards/panel_from_dj_board.h"
#include "app/widgets/boards/program_home_board.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

class FastScrollArea;
class FromDJSectionView;

// The from-DJ board's own page: photos (the first three in a row the mouse drags), poll
// results (the first three) and every notice, each section with its header and "모두보기".
class PanelFromDJBoardPage : public QWidget
{
    Q_OBJECT
public:
    explicit PanelFromDJBoardPage(PanelFromDJBoardController &controller, QWidget *parent = nullptr);

    FromDJSectionView *section(PanelFromDJBoardController::Section section) const;
    FastScrollArea *scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The section title and "모두보기", which opens the section's see-all page.
    QWidget *subTitle(const QString &title, PanelFromDJBoardController::Section section, QWidget *parent);
    // Each section's content, made in the host where it will stand.
    QWidget *photoRow(QWidget *host);
    QWidget *pollRow(QWidget *host);
    QWidget *notices(QWidget *host);
    void openSeeAll(PanelFromDJBoardController::Section section);

    PanelFromDJBoardController &m_controller;
    FastScrollArea *m_scroll;
    FromDJSectionView *m_photos;
    FromDJSectionView *m_polls;
    FromDJSectionView *m_notices;
};
