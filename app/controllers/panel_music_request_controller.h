#pragma once

#include "app/models/model_song.h"
#include "app/models/model_to_dj_write.h"
#include "platform/scheduler.h"
#include "toolkit/change_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class DialogPresenter;
class SignInService;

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
    // Longer than any song's title or artist.
    static constexpr int kSearchMaxLength = 50;

    // dialogs outlives the controller.
    PanelMusicRequestController(const ToDjWriteTarget &target, SignInService *signIn, DialogPresenter &dialogs,
                                QObject *parent = nullptr);

    MusicSearchState stage() const { return m_stage; }
    const QList<ModelSong> &results() const { return m_results; }
    bool searchFailed() const { return m_searchFailed; }
    const QList<ModelSong> &suggestions() const { return m_suggestions; }
    const std::optional<SelectedMusic> &candidate() const { return m_candidate; }
    const std::optional<SelectedMusic> &selection() const { return m_selection; }
    // The search text the page shows: what was typed, or the word searched, or empty after
    // a reset (searchTextChanged when the controller sets it).
    const QString &searchText() const { return m_searchText; }
    // The story as typed (at first that of the request being edited).
    const QString &story() const { return m_story; }
    void setStory(const QString &story) { m_story = story; }
    // The word the shown results were searched with.
    QString searchedWord() const { return m_word; }

    // The typed text changed: suggestions for it 300 ms after the last change (none for an
    // empty text, and nothing asked).
    void onSearchTextEdited(const QString &text);
    // Enter in the search field: searches what it holds.
    void onSearchSubmitted(const QString &text);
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
    // The search text was set by the controller (a search or a reset), not typed; the field
    // shows it without its focus.
    void searchTextChanged(const QString &text);
    void sent(const ToDjTextInfo &info);
    // The request was made while the listener typed on or chose another song: the page stays
    // with that, a new request's page taking the story sent off its field (takeSent).
    void sentWhileTyping(const ToDjTextInfo &info, bool takeSent);

private:
    QCoro::Task<void> suggest(QString text, int generation);

    ToDjWriteTarget m_target;
    SignInService *m_signIn;
    DialogPresenter *m_dialogs;
    QString m_searchText;
    QString m_story;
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
