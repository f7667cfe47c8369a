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
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;
class SignInService;

// The song-request page's stage.
enum class MusicSearchState { noSelect, search, selected };

// A chosen song; two are the same song when their song IDs are.
struct SelectedMusic
{
    QString songID;
    QString songTitle;
    QString artist;

    static SelectedMusic of(const ModelSong &song) { return SelectedMusic{song.songID, song.title, song.artist}; }
    bool operator==(const SelectedMusic &other) const { return songID == other.songID; }
};

// Text with every occurrence of term (any case) in bold, as rich text built from escaped
// pieces: what the text holds is never read as markup.
QString highlightedText(const QString &text, const QString &term);

// The song request: suggestions as the listener types (asked 300 ms after the last key),
// the search, the candidate marked in the results (kept across searches), the choice ("곡선택",
// with the song-search report), the story and the send. An answer for an older text or word
// is dropped. One send runs at a time.
class PanelMusicRequestController : public toolkit::ChangeNotifier
{
    Q_OBJECT
public:
    static constexpr int kSuggestDelayMs = 300;
    static constexpr int kStoryMax = 600;

    PanelMusicRequestController(const ToDjWriteTarget &target, SignInService *signIn, QObject *parent = nullptr);
    ~PanelMusicRequestController() override;

    MusicSearchState stage() const { return m_stage; }
    const QList<ModelSong> &results() const { return m_results; }
    bool searchFailed() const { return m_searchFailed; }
    const QList<ModelSong> &suggestions() const { return m_suggestions; }
    const std::optional<SelectedMusic> &candidate() const { return m_candidate; }
    const std::optional<SelectedMusic> &selection() const { return m_selection; }
    QLineEdit *searchField() const { return m_search; }
    CountedTextEdit *storyField() const { return m_story; }
    // The word the shown results were searched with.
    QString searchedWord() const { return m_word; }

    // The typed text changed: suggestions for it 300 ms after the last change (none for an
    // empty text, and nothing asked).
    void onSearchTextEdited(const QString &text);
    // The songs that complete text; none for an empty text (nothing asked) or a failed call.
    QCoro::Task<QList<ModelSong>> getSongTokensByAutoComplete(QString text);
    void onSuggestionSelected(const ModelSong &song);
    // Searches word: stage search, its results (or the error), the word in the field.
    QCoro::Task<void> doSearch(QString word);
    // Searches again after a failure.
    void retrySearch();
    void onTempMusicSelected(const SelectedMusic &music);
    // "곡선택": the candidate becomes the selection.
    void searchItemCallBack();
    // Back to the empty search; the selection and the story stay.
    void resetState();
    QCoro::Task<void> submit(QPointer<QWidget> page);

Q_SIGNALS:
    void suggestionsChanged();
    void sent(const ToDjTextInfo &info);

private:
    QCoro::Task<void> suggest(QString text, int generation);

    ToDjWriteTarget m_target;
    SignInService *m_signIn;
    QPointer<QLineEdit> m_search;
    QPointer<CountedTextEdit> m_story;
    MusicSearchState m_stage = MusicSearchState::noSelect;
    QList<ModelSong> m_results;
    QList<ModelSong> m_suggestions;
    std::optional<SelectedMusic> m_candidate;
    std::optional<SelectedMusic> m_selection;
    QString m_word;
    bool m_searchFailed = false;
    int m_searchGeneration = 0;
    int m_suggestGeneration = 0;
    platform::ScheduledTimer m_suggestTimer;
    bool m_sending = false;
};

// The "신청곡" page of the writing sheet.
class PanelMusicRequest : public QWidget
{
    Q_OBJECT
public:
    PanelMusicRequest(const ToDjWriteTarget &target, SignInService *signIn, QWidget *parent = nullptr);
    ~PanelMusicRequest() override;
    PanelMusicRequestController &controller() const { return *m_controller; }
    QListWidget *suggestionList() const { return m_suggestionList; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *sendButton() const { return m_send; }
    QWidget *searchBox() const { return m_searchBox; }
    AsyncContent *resultContent() const { return m_resultContent; }
    QWidget *resultList() const { return m_resultList; }
    QLabel *selectedTitle() const { return m_selectedTitle; }

Q_SIGNALS:
    void sent(const ToDjTextInfo &info);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void showSuggestions();
    void placeSuggestions();

    PanelMusicRequestController *m_controller;
    QWidget *m_searchBox;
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
