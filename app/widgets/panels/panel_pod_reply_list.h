#pragma once

#include "toolkit/app_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class TilePodcastReply;

// The replies of a podcast programme (no item ID) or of one episode (with its item ID) under a
// small header: the picture, the title and the programme's name, and the close icon. Inside
// the podcast player its close icon asks the player to go back to the episode's details
// (closeRequested); in a bottom sheet it closes the sheet.
class PanelPodReplyList : public QWidget
{
    Q_OBJECT
public:
    PanelPodReplyList(int progID, std::optional<qint64> itemID, QString picture, const QString &title, const QString &programName,
                      const toolkit::AppContext &context, bool inPlayer, QWidget *parent = nullptr);

    int progID() const { return m_progID; }
    // The episode's item ID; 0 for a programme's replies.
    qint64 itemID() const { return m_itemID.value_or(0); }
    bool isEpisode() const { return m_itemID.has_value(); }
    bool inPlayer() const { return m_inPlayer; }
    const QString &picture() const { return m_picture; }
    QLabel *title() const { return m_title; }
    QPushButton *closeButton() const { return m_close; }
    TilePodcastReply *replyList() const { return m_replyList; }

Q_SIGNALS:
    void closeRequested();

private:
    int m_progID;
    std::optional<qint64> m_itemID;
    QString m_picture;
    bool m_inPlayer;
    QLabel *m_title;
    QPushButton *m_close;
    TilePodcastReply *m_replyList = nullptr;
};

// Shows the replies of a programme (no itemID) or an episode in a bottom sheet on the root
// navigator of context; completes when the sheet has closed.
QCoro::Task<void> showPodcastReplyListPanel(QPointer<QWidget> context, toolkit::AppContext services, QString picture, QString title,
                                            int progID, QString progName, std::optional<qint64> itemID = std::nullopt);
