#pragma once

#include "app/controllers/panel_from_dj_board_controller.h"

#include <QWidget>

#include <functional>

class AsyncContent;

// One list of the from-DJ board as a page or a section shows it: nothing while it loads, the
// content built from the list once it has arrived, the empty text (or nothing at all), and
// the error with its retry, which asks for that list again. The content is built anew only
// when a new answer has arrived, not on every notification of the board.
class FromDJSectionView : public QWidget
{
    Q_OBJECT
public:
    // Makes the content in the host it is given, where it will stand.
    using Build = std::function<QWidget *(QWidget *host)>;

    // hideWhenEmpty: an empty list shows nothing at all, not even the section.
    FromDJSectionView(PanelFromDJBoardController &controller, PanelFromDJBoardController::Section section, Build build,
                      bool hideWhenEmpty, QWidget *parent = nullptr);

    AsyncContent *content() const { return m_content; }
    LoadState state() const { return m_shown; }
    void setEmptyText(const QString &text);

private:
    void follow();

    PanelFromDJBoardController &m_controller;
    PanelFromDJBoardController::Section m_section;
    Build m_build;
    bool m_hideWhenEmpty;
    AsyncContent *m_content;
    LoadState m_shown = LoadState::loading;
    bool m_built = false;
};
