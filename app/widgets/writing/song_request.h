/*
 * Declares the song page of the writing sheet and the helper that bolds a search term in a text.
 * The page holds a pointer to its controller and hands out its child widgets through plain
 * accessors. ToDJWriteDialog builds it beside the text pages and passes both of its signals on:
 * sent makes the sheet close, sentKeptOpen leaves it open. Both carry the text that
 * showToDJWriteDialog finally returns.
 */
#pragma once

#include "app/models/model_song.h"
#include "app/widgets/writing/to_dj_write.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

#include <optional>

class AsyncContent;
class CountedTextEdit;
class DialogPresenter;
class PanelMusicRequestController;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class SignInService;

// Text with every occurrence of term (any case) in bold, as rich text built from escaped
// pieces: what the text holds is never read as markup.
QString highlightedText(const QString &text, const QString &term);

// The "신청곡" page of the writing sheet.
class PanelMusicRequest : public QWidget
{
    Q_OBJECT
public:
    PanelMusicRequest(const ToDjWriteTarget &target, SignInService *signIn, DialogPresenter &dialogs, QWidget *parent = nullptr);
    ~PanelMusicRequest() override;
    PanelMusicRequestController &controller() const { return *m_controller; }
    // Null before a list is set and again once it has been destroyed, since it is read from a
    // QPointer; check it before use.
    QListWidget *suggestionList() const { return m_suggestionList; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *sendButton() const { return m_send; }
    QWidget *searchBox() const { return m_searchBox; }
    QLineEdit *searchField() const { return m_searchField; }
    CountedTextEdit *storyField() const { return m_storyField; }
    AsyncContent *resultContent() const { return m_resultContent; }
    // Null until a list has been assigned, because m_resultList starts as nullptr.
    QWidget *resultList() const { return m_resultList; }
    QLabel *selectedTitle() const { return m_selectedTitle; }

Q_SIGNALS:
    void sent(const ToDjTextInfo &info);
    void sentKeptOpen(const ToDjTextInfo &info);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // Sees the events of objects on which this page was installed as a filter; returning true
    // keeps an event from reaching its object.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void showSuggestions();
    void placeSuggestions();
    void chooseSuggestion(int index);

    PanelMusicRequestController *m_controller;
    QWidget *m_searchBox;
    QLineEdit *m_searchField;
    CountedTextEdit *m_storyField;
    QStackedLayout *m_stages;
    AsyncContent *m_resultContent;
    QWidget *m_resultList = nullptr;
    QVBoxLayout *m_resultHost;
    QPushButton *m_choose;
    QWidget *m_selectedPage;
    QLabel *m_selectedTitle;
    QLabel *m_selectedArtist;
    QPushButton *m_send;
    QPointer<QListWidget> m_suggestionList; // drawn in the window, over the page
};
