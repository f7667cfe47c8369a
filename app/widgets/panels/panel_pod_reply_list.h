#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class TilePodcastReply;

namespace toolkit {
class AppContext;
}

// Stands in for an episode's reply page inside the slide player until the podcast pages are
// built: the episode's title and the programme's name, the button that closes it, and the
// episode's replies when the services are given.
class PanelPodReplyList : public QWidget
{
    Q_OBJECT
public:
    PanelPodReplyList(int progID, int itemID, QString thumb, const QString &title, const QString &programName,
                      const toolkit::AppContext *context = nullptr, QWidget *parent = nullptr);

    int progID() const { return m_progID; }
    int itemID() const { return m_itemID; }
    const QString &thumb() const { return m_thumb; }
    QLabel *title() const { return m_title; }
    QPushButton *closeButton() const { return m_close; }
    TilePodcastReply *replyList() const { return m_replyList; }

Q_SIGNALS:
    void closeRequested();

private:
    int m_progID;
    int m_itemID;
    QString m_thumb;
    QLabel *m_title;
    QPushButton *m_close;
    TilePodcastReply *m_replyList = nullptr;
};
