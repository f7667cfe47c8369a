#pragma once

#include "app/models/model_program.h"
#include "app/models/model_to_dj_text.h"
#include "app/widgets/boards/panel_to_dj_board.h"
#include "app/widgets/boards/program_home_board.h"
#include "toolkit/app_context.h"

#include <QPointer>
#include <QWidget>

class AsyncContent;
class FastScrollArea;
class PanelToDJBoardController;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// One text of the "to DJ" board: author and date over the kind's icon and the title (or the
// blocked text), the reply count beneath. A press is tapped().
class ToDJBoardRow : public QWidget
{
    Q_OBJECT
public:
    static const QString kBlockedText; // "차단된 사용자의 글입니다."

    ToDJBoardRow(const ModelToDJText &text, bool blocked, QWidget *parent = nullptr);
    const ModelToDJText &text() const { return m_text; }
    bool isShownBlocked() const { return m_blocked; }
    // "신청곡.png", "비밀.png" or nothing: the icon before the title.
    static QString kindIcon(int textType);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ModelToDJText m_text;
    bool m_blocked;
};

// The board's list page: the head row (the programme's notice and the filter "일반"/"신청곡"),
// the texts, and the write button while a listener is signed in.
class PanelToDJBoardList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWriteButtonSize = 50;

    explicit PanelToDJBoardList(PanelToDJBoardController &controller, QWidget *parent = nullptr);

    QList<ToDJBoardRow *> rows() const;
    QRadioButton *normalFilter() const { return m_normal; }
    QRadioButton *songFilter() const { return m_songs; }
    QPushButton *writeButton() const { return m_write; }
    FastScrollArea *scrollArea() const { return m_scroll; }
    AsyncContent *content() const { return m_content; }
    QLabel *notice() const { return m_notice; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHead();
    void rebuildRows();
    // The detail page of a tapped text, when it may be opened.
    QCoro::Task<void> openText(ModelToDJText text);
    void refreshWriteButton();
    void placeWriteButton();
    // How much of the list's bottom the main screen's bottom bar and floating panel cover.
    int coveredBottom() const;

    PanelToDJBoardController &m_controller;
    FastScrollArea *m_scroll;
    AsyncContent *m_content;
    QWidget *m_rowsHost;
    QVBoxLayout *m_rowsLayout;
    QLabel *m_notice = nullptr;
    QRadioButton *m_normal = nullptr;
    QRadioButton *m_songs = nullptr;
    bool m_followsBottomPanel = false;
    QPushButton *m_write;
};
