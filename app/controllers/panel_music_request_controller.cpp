/*
 * Takes a song request from typed text to the sent message. Typing starts a delayed request for
 * suggestions; submitting the text or picking a suggestion starts a search, whose results offer a
 * candidate that becomes the selection and is sent with the story. Suggestions and searches have
 * separate generation counters, raised whenever the work under way is out of date, and an answer
 * carrying an older number is thrown away. The coroutines that change members after a wait first
 * check through a QPointer that the controller still exists.
 */
#include "app/controllers/panel_music_request_controller.h"

#include "app/apis/api_get_song_id_from_search_engine.h"
#include "app/apis/api_get_tokens_by_auto_complete_song.h"
#include "app/apis/api_paged_list.h"
#include "app/controllers/paged_loader.h"
#include "app/controllers/reports.h"
#include "app/controllers/to_dj_send.h"
#include "app/models/model_utils.h"
#include "app/navigation/dialog_presenter.h"
#include "app/utils/logger.h"
#include "platform/platform_services.h"
#include "toolkit/fire_and_forget.h"

namespace {

constexpr auto kTag = "PanelMusicRequest";

// Used for log lines only: two songs give "[Title - Artist, Title - Artist]", no songs give "[]".
QString listText(const QList<ModelSong> &songs)
{
    QStringList titles;
    for (const ModelSong &song : songs)
        titles.append(song.title + QStringLiteral(" - ") + song.artist);
    return QLatin1Char('[') + titles.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The songs of a song-search reply; throws PageFailed when the call failed.
QCoro::Task<QList<ModelSong>> songsFor(std::shared_ptr<APISongSearchBase> api, QString word)
{
    // The coroutine owns a share of the api object, which keeps it alive until the reply arrives.
    const APIResponse<QJsonObject> response = co_await api->getData(word);
    QList<ModelSong> songs;
    for (const QJsonValue &value : pagedList(response, QStringLiteral("Result"))) {
        // An entry that yields no song is left out and the rest of the list is kept.
        if (std::optional<ModelSong> song = ModelUtils::entryOf(value.toObject(), &ModelSong::fromJson))
            songs.append(*song);
    }
    co_return songs;
}

} // namespace

// An edited request brings its old song as search text and its old body as the story, but no
// selection: submit still needs a song to be chosen.
PanelMusicRequestController::PanelMusicRequestController(const ToDjWriteTarget &target, SignInService *signIn,
                                                         DialogPresenter &dialogs, QObject *parent)
    : ChangeNotifier(parent)
    , m_target(target)
    , m_signIn(signIn)
    , m_dialogs(&dialogs)
    , m_searchText(target.modifySong.value_or(QString()))
    , m_story(target.modifyBody.value_or(QString()))
{
}

void PanelMusicRequestController::onSearchSubmitted(const QString &text)
{
    toolkit::fireAndForget(doSearch(text), QString::fromLatin1(kTag));
}

void PanelMusicRequestController::onSearchTextEdited(const QString &text)
{
    m_searchText = text;
    // Two steps stop older suggestions: the cancelled timer drops a request not yet made, the new
    // number drops the answer to one already under way.
    const int generation = ++m_suggestGeneration;
    m_suggestTimer.cancel();
    if (!m_suggestions.isEmpty()) {
        m_suggestions.clear();
        Q_EMIT suggestionsChanged();
    }
    // The return comes after the clearing above, so emptying the field also discards pending
    // suggestions.
    if (text.isEmpty())
        return;
    // Example: with keys at 0 ms and 200 ms the first timer is cancelled, and a single request
    // goes out at 500 ms with the second text.
    m_suggestTimer = platform::scheduler().singleShot(
        kSuggestDelayMs, [this, text, generation] { toolkit::fireAndForget(suggest(text, generation), QString::fromLatin1(kTag)); },
        this);
}

QCoro::Task<void> PanelMusicRequestController::suggest(QString text, int generation)
{
    QPointer<PanelMusicRequestController> self(this);
    auto asking = getSongTokensByAutoComplete(text);
    const QList<ModelSong> songs = co_await std::move(asking);
    // An answer for an older text is dropped.
    if (!self || generation != m_suggestGeneration)
        co_return;
    m_suggestions = songs;
    Q_EMIT suggestionsChanged();
}

QCoro::Task<QList<ModelSong>> PanelMusicRequestController::getSongTokensByAutoComplete(QString text)
{
    if (text.isEmpty())
        co_return QList<ModelSong>{};
    QList<ModelSong> songs;
    try {
        auto asking = songsFor(std::make_shared<APIGetTokensByAutoCompleteSong>(), text);
        songs = co_await std::move(asking);
    } catch (const std::exception &) {
        // Failed suggestions just show none.
    }
    Logger::info(QString::fromLatin1(kTag), QStringLiteral("getTokensByAutoComplete: ") + listText(songs));
    co_return songs;
}

void PanelMusicRequestController::onSuggestionSelected(const ModelSong &song)
{
    // The song may be one of the suggestions cleared below.
    const QString title = song.title;
    // Without the new number, suggestions still on their way for the typed text could fill the
    // list again after the choice.
    ++m_suggestGeneration;
    m_suggestTimer.cancel();
    m_suggestions.clear();
    Q_EMIT suggestionsChanged();
    toolkit::fireAndForget(doSearch(title), QString::fromLatin1(kTag));
}

QCoro::Task<void> PanelMusicRequestController::doSearch(QString word)
{
    QPointer<PanelMusicRequestController> self(this);
    m_searchText = word;
    Q_EMIT searchTextChanged(word);
    // A search can also start from Enter or a retry, so pending suggestions are dropped here as
    // well.
    ++m_suggestGeneration;
    m_suggestTimer.cancel();
    m_suggestions.clear();
    Q_EMIT suggestionsChanged();
    m_stage = MusicSearchState::search;
    m_word = word;
    // Taken after the stage and the word are set and compared again after the wait: of two
    // overlapping searches only the later one may store its results.
    const int generation = ++m_searchGeneration;
    QList<ModelSong> songs;
    bool failed = false;
    try {
        auto searching = songsFor(std::make_shared<APIGetSongIDFromSearchEngine>(), word);
        songs = co_await std::move(searching);
        Logger::info(QString::fromLatin1(kTag), QStringLiteral("getTokensByAutoComplete: ") + listText(songs));
    } catch (const std::exception &) {
        failed = true;
    }
    // An answer for an older word, or one that came after the choice, is dropped.
    if (!self || generation != m_searchGeneration || m_stage != MusicSearchState::search)
        co_return;
    // After a failure the list is empty too; the flag set next to it is what tells an error from a
    // search without hits.
    m_results = songs;
    m_searchFailed = failed;
    Logger::debug(QString::fromLatin1(kTag), QStringLiteral("search complete"));
    notifyListeners();
}

void PanelMusicRequestController::retrySearch()
{
    // Repeats the word last searched, not the text in the field, which may have been edited since.
    toolkit::fireAndForget(doSearch(m_word), QString::fromLatin1(kTag));
}

void PanelMusicRequestController::onTempMusicSelected(const SelectedMusic &music)
{
    m_candidate = music;
    notifyListeners();
}

void PanelMusicRequestController::searchItemCallBack()
{
    if (!m_candidate)
        return;
    m_stage = MusicSearchState::selected;
    m_selection = m_candidate;
    // Clearing the candidate makes a second call return at the top, so one choice sends one
    // report.
    m_candidate.reset();
    m_results.clear();
    // A search still running must not refill the results just cleared.
    ++m_searchGeneration;
    Reports::songSearchChosen(m_target.channel, m_target.programId);
    notifyListeners();
}

void PanelMusicRequestController::resetState()
{
    m_results = {};
    m_searchFailed = false;
    // Drops the answer of a search still running, which would otherwise bring results into the
    // emptied page. The candidate and the last searched word are left as they are.
    ++m_searchGeneration;
    m_searchText.clear();
    Q_EMIT searchTextChanged(QString());
    m_stage = MusicSearchState::noSelect;
    Logger::debug(QString::fromLatin1(kTag), QStringLiteral("searchResult reset"));
    notifyListeners();
}

QCoro::Task<void> PanelMusicRequestController::submit(QPointer<QWidget> page)
{
    if (m_sending)
        co_return;
    QPointer<PanelMusicRequestController> self(this);
    // Set before the first wait, so a second tap is refused during the sign-in and the dialogs as
    // well as during the send. The returns below clear it again if the controller still exists.
    m_sending = true;
    auto gate = m_dialogs->signInOrStop(page, m_signIn);
    const bool signedIn = co_await std::move(gate);
    if (!self)
        co_return;
    if (!signedIn) {
        m_sending = false;
        co_return;
    }
    // Checked only after the sign-in, because the selection may change while that is open.
    if (!m_selection) {
        auto telling = m_dialogs->tell(page, QStringLiteral("선택된 음악이 없습니다."), DialogIcon::none);
        co_await std::move(telling);
        if (self)
            m_sending = false;
        co_return;
    }
    // The song and the story are copied because the listener can go on editing during the send;
    // the copies are what is sent and what the later comparison uses.
    const SelectedMusic chosen = *m_selection;
    // The title joins song and artist, as in "Song - Artist", while reqSong below gets the song's
    // title alone.
    const QString title = chosen.songTitle + QStringLiteral(" - ") + chosen.artist;
    const QString story = m_story;
    ToDjSend send;
    send.textType = int(WriteType::songRequest);
    send.title = title;
    send.body = story;
    send.reqSong = chosen.songTitle;
    send.doneText = QStringLiteral("신청이 완료되었습니다.");
    send.failText = QStringLiteral("알 수 없는 오류로 신청에 실패하였습니다. 잠시 후 다시 시도해 주십시오.");
    auto sending = sendToDj(m_dialogs, page, m_target, send);
    const PostOutcome posted = co_await std::move(sending);
    if (!self)
        co_return;
    // Cleared before the signals, so a handler may start another send. When the send is not done
    // no signal follows, and the selection and story stay for another try.
    m_sending = false;
    if (posted.done()) {
        ToDjTextInfo info;
        info.title = title;
        info.body = story;
        // The sheet closes only when nothing was chosen or typed while the request went.
        if (m_selection == chosen && m_story == story)
            Q_EMIT sent(info);
        else
            Q_EMIT sentWhileTyping(info, !m_target.modifyTextId);
    }
}
