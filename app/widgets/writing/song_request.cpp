/*
 * Lets a listener search for a song, choose one, write a story and send the request. The
 * controller holds the state: the widgets pass input to it, and its changed signal makes rebuild()
 * draw the current stage again. Suggestions take a separate path, through suggestionsChanged into
 * a list that floats over the window instead of sitting in this panel's layout. Because that list
 * belongs to the window once shown, the panel has to place, hide and delete it itself.
 */
#include "app/widgets/writing/song_request.h"

#include "app/controllers/panel_music_request_controller.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/kit/async_content.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/tap_row.h"
#include "app/widgets/writing/writing_parts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/bounded_line_edit.h"
#include "toolkit/bounded_text.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/sent_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "PanelMusicRequest";
const QString kNoResult = QStringLiteral("검색 결과가 없습니다");

QLabel *songTitleLabel(const ModelSong &song, const QString &term, QWidget *parent)
{
    // Wrapped inside the row, a run without a place to break given places to break.
    auto *title = new QLabel(highlightedText(toolkit::bounded_text::breakable(song.title), term), parent);
    // Rich text is needed for the bold match; highlightedText() has escaped the title itself, so
    // markup in a song's name is shown as plain characters.
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { @large; color: @textStrong; }"));
    return title;
}

QLabel *artistLabel(const QString &artist, QWidget *parent)
{
    auto *label = new toolkit::BoundedLabel(artist, 1, parent);
    label->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @small; }"));
    return label;
}

} // namespace

// Searches the raw text and escapes each piece on its own. Escaping first would shift the
// positions and let a term like "amp" match inside an escaped ampersand. For "Love & lovely" and
// "love" the matches are at 0 and 7: both are made bold in their own case, with " & " between them
// and "ly" after.
QString highlightedText(const QString &text, const QString &term)
{
    // An empty term is found at every position without moving on, so the loop below would never
    // end.
    if (term.isEmpty())
        return text.toHtmlEscaped();
    QString html;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(term, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        html += text.mid(from, at - from).toHtmlEscaped();
        html += QStringLiteral("<b>") + text.mid(at, term.size()).toHtmlEscaped() + QStringLiteral("</b>");
        // Continuing after the match keeps matches from overlapping: "aa" in "aaa" is marked once
        // and the last "a" stays plain.
        from = at + term.size();
    }
    html += text.mid(from).toHtmlEscaped();
    return html;
}

// ---- page ------------------------------------------------------------------------------

PanelMusicRequest::PanelMusicRequest(const ToDjWriteTarget &target, SignInService *signIn, DialogPresenter &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_controller(new PanelMusicRequestController(target, signIn, dialogs, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    m_searchBox = new QWidget(this);
    m_searchBox->setObjectName(QStringLiteral("searchBox"));
    m_searchBox->setAttribute(Qt::WA_StyledBackground);
    m_searchBox->setStyleSheet(RoziziTheme::sheet(u"#searchBox { background: @surfaceGrey; border-radius: 8px; }"));
    m_searchBox->setFixedHeight(40);
    auto *searchRow = new QHBoxLayout(m_searchBox);
    searchRow->setContentsMargins(12, 0, 4, 0);
    m_searchField = new BoundedLineEdit(PanelMusicRequestController::kSearchMaxLength, m_searchBox);
    QLineEdit *field = m_searchField;
    field->setPlaceholderText(QStringLiteral("검색어를 입력해주세요."));
    field->setText(m_controller->searchText());
    // textEdited reports only the user's typing. The setText() calls here, including the one that
    // answers searchTextChanged, therefore do not come back to the controller as new input.
    connect(field, &QLineEdit::textEdited, m_controller, &PanelMusicRequestController::onSearchTextEdited);
    connect(field, &QLineEdit::returnPressed, m_controller, [this] { m_controller->onSearchSubmitted(m_searchField->text()); });
    connect(m_controller, &PanelMusicRequestController::searchTextChanged, field, [field](const QString &text) {
        field->clearFocus();
        field->setText(text);
    });
    field->setStyleSheet(RoziziTheme::sheet(u"QLineEdit { background: transparent; border: none; @body; }"));
    searchRow->addWidget(field, 1);
    auto *searchIcon = new QPushButton(QStringLiteral("🔍"), m_searchBox);
    searchIcon->setObjectName(QStringLiteral("searchIcon"));
    searchIcon->setFlat(true);
    searchIcon->setFixedSize(36, 36);
    searchIcon->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    searchRow->addWidget(searchIcon);
    connect(searchIcon, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller->doSearch(m_searchField->text()), QString::fromLatin1(kTag));
    });
    layout->addWidget(m_searchBox);

    auto *stageHost = new QWidget(this);
    m_stages = new QStackedLayout(stageHost);
    layout->addWidget(stageHost, 1);

    // noSelect and search: the results, the empty text, or the error with its retry.
    auto *resultsPage = new QWidget;
    auto *resultsLayout = new QVBoxLayout(resultsPage);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *resultHostWidget = new QWidget;
    // This layout stays for the panel's life; rebuild() replaces the one list widget inside it.
    m_resultHost = new QVBoxLayout(resultHostWidget);
    m_resultHost->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(resultHostWidget);
    m_resultContent = new AsyncContent(scroll);
    m_resultContent->setEmptyText(kNoResult);
    connect(m_resultContent, &AsyncContent::retryRequested, m_controller, &PanelMusicRequestController::retrySearch);
    resultsLayout->addWidget(m_resultContent, 1);
    m_choose = writing_parts::darkButton(QStringLiteral("곡선택"));
    connect(m_choose, &QPushButton::clicked, m_controller, &PanelMusicRequestController::searchItemCallBack);
    resultsLayout->addWidget(m_choose);
    // Has to be the first page added, since rebuild() shows it as index 0.
    m_stages->addWidget(resultsPage);

    // selected: the chosen song, the story and "보내기".
    m_selectedPage = new QWidget;
    auto *selectedLayout = new QVBoxLayout(m_selectedPage);
    selectedLayout->setContentsMargins(0, 0, 0, 0);
    auto *songBox = new QWidget(m_selectedPage);
    songBox->setObjectName(QStringLiteral("songBox"));
    songBox->setAttribute(Qt::WA_StyledBackground);
    songBox->setStyleSheet(RoziziTheme::sheet(u"#songBox { border: 1px solid @line; border-radius: 8px; }"));
    auto *songRow = new QHBoxLayout(songBox);
    auto *songText = new QVBoxLayout;
    m_selectedTitle = new QLabel(songBox);
    m_selectedTitle->setTextFormat(Qt::RichText);
    m_selectedTitle->setStyleSheet(RoziziTheme::sheet(u"QLabel { @large; color: @textStrong; }"));
    m_selectedArtist = artistLabel(QString(), songBox);
    songText->addWidget(m_selectedTitle);
    songText->addWidget(m_selectedArtist);
    songRow->addLayout(songText, 1);
    auto *unselect = new QPushButton(QStringLiteral("✕"), songBox);
    unselect->setObjectName(QStringLiteral("unselect"));
    unselect->setFlat(true);
    unselect->setFixedSize(32, 32);
    unselect->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; @title; }"));
    connect(unselect, &QPushButton::clicked, m_controller, &PanelMusicRequestController::resetState);
    songRow->addWidget(unselect);
    selectedLayout->addWidget(songBox);
    // The story starts from the controller's text and goes back to it through the callback.
    // rebuild() leaves this field alone, so a redraw does not disturb what is being typed.
    m_storyField = writing_parts::boxedTextField(
        PanelMusicRequestController::kStoryMax, QStringLiteral("사연을 입력해주세요"),
        m_controller->story(), m_controller,
        [this](const QString &text) { m_controller->setStory(text); }, m_selectedPage);
    CountedTextEdit *story = m_storyField;
    story->setMinimumHeight(200);
    selectedLayout->addWidget(story, 1);
    QLabel *storyCounter = story->counterLabel();
    storyCounter->setParent(m_selectedPage);
    selectedLayout->addWidget(storyCounter, 0, Qt::AlignRight);
    m_send = writing_parts::darkButton(QStringLiteral("보내기"));
    // The panel is passed as a QPointer, which turns null if the panel is destroyed while the
    // request is still running.
    connect(m_send, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller->submit(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    selectedLayout->addWidget(m_send);
    m_stages->addWidget(m_selectedPage);

    // The suggestions are drawn inside the window, over what lies under the field.
    m_suggestionList = new QListWidget;
    m_suggestionList->setObjectName(QStringLiteral("suggestions"));
    m_suggestionList->setStyleSheet(RoziziTheme::sheet(u"QListWidget { background: white; border: 1px solid @line; }"));
    m_suggestionList->hide();
    // A row number serves as an index into the controller's suggestions, because showSuggestions()
    // adds one item per song in the same order.
    connect(m_suggestionList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseSuggestion(int(m_suggestionList->row(item))); });
    m_suggestionList->installEventFilter(this);
    connect(m_controller, &PanelMusicRequestController::suggestionsChanged, this, &PanelMusicRequest::showSuggestions);
    connect(m_controller, &PanelMusicRequestController::changed, this, &PanelMusicRequest::rebuild);
    connect(m_controller, &PanelMusicRequestController::sent, this, &PanelMusicRequest::sent);
    // The sent text is taken out of the story only when takeSent is set, but sentKeptOpen is
    // emitted in both cases.
    connect(m_controller, &PanelMusicRequestController::sentWhileTyping, this, [this](const ToDjTextInfo &info, bool takeSent) {
        if (takeSent)
            toolkit::sent_text::take(m_storyField, info.body);
        Q_EMIT sentKeptOpen(info);
    });
    // The panel filters its own events to learn when it is hidden.
    installEventFilter(this);
    // Comes last because rebuild() uses widgets from all parts of the constructor. It shows the
    // controller's present stage without waiting for a first change.
    rebuild();
}

PanelMusicRequest::~PanelMusicRequest()
{
    // The list is sent events while it goes; by then this panel is no longer one to filter them.
    removeEventFilter(this);
    if (m_suggestionList) {
        m_suggestionList->removeEventFilter(this);
        // The list is a child of the window or of nothing, so it would not go with this panel. If
        // the window has already destroyed it, the guarded pointer is null and this is skipped.
        delete m_suggestionList.data();
    }
}

void PanelMusicRequest::mousePressEvent(QMouseEvent *event)
{
    // A press that no child has taken, such as one on an empty part of the panel, ends typing in
    // whichever field has the focus.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

void PanelMusicRequest::chooseSuggestion(int index)
{
    // A copy, so the chosen song stays valid even if the controller replaces its suggestions while
    // handling the choice. An index outside the list, such as -1 for no row, is ignored.
    const QList<ModelSong> songs = m_controller->suggestions();
    if (index >= 0 && index < songs.size())
        m_controller->onSuggestionSelected(songs.at(index));
}

bool PanelMusicRequest::eventFilter(QObject *watched, QEvent *event)
{
    // As a child of the window the list would otherwise stay on screen after the panel is hidden.
    // The event is only watched here and still goes on to the panel.
    if (watched == this && event->type() == QEvent::Hide && m_suggestionList)
        m_suggestionList->hide();
    // Enter on the list chooses its current suggestion, as a click on it does.
    if (watched == m_suggestionList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_suggestionList->currentRow() >= 0) {
            chooseSuggestion(m_suggestionList->currentRow());
            // Consumed, so that the list does not handle the same Enter a second time. Without a
            // current row the key is left to the list.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PanelMusicRequest::placeSuggestions()
{
    // Looked up on each call, since the panel may have been moved to another window since the last
    // time.
    QWidget *top = window();
    if (m_suggestionList->parentWidget() != top)
        m_suggestionList->setParent(top);
    // The bottom left corner of the search box, in the window's coordinates.
    const QPoint at = m_searchBox->mapTo(top, QPoint(0, m_searchBox->height()));
    const int rows = int(m_suggestionList->count());
    // Each row is 52 px high, plus 2 for the upper and lower border. Three suggestions give 158
    // px; eight give the limit of 5 * 52 + 2 = 262 and the rest is scrolled to.
    m_suggestionList->setGeometry(at.x(), at.y(), m_searchBox->width(), std::min(rows, 5) * 52 + 2);
    m_suggestionList->raise();
}

void PanelMusicRequest::showSuggestions()
{
    m_suggestionList->clear();
    const QList<ModelSong> songs = m_controller->suggestions();
    // Suggestions may arrive while the panel is hidden, and the list would then appear over
    // whatever the window shows instead.
    if (songs.isEmpty() || !isVisible()) {
        m_suggestionList->hide();
        return;
    }
    // Suggestions are marked with the text in the field now, whereas rebuild() marks results with
    // the word that was searched.
    const QString typed = m_searchField->text();
    for (const ModelSong &song : songs) {
        // Given the list as its parent, the item is added at the end at once; setItemWidget()
        // below needs it to be in the list.
        auto *item = new QListWidgetItem(m_suggestionList);
        auto *cell = new QWidget;
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(8, 4, 8, 4);
        cellLayout->setSpacing(0);
        cellLayout->addWidget(songTitleLabel(song, typed, cell));
        cellLayout->addWidget(artistLabel(song.artist, cell));
        // Must match the 52 in placeSuggestions(), or the list would end in the middle of a row.
        item->setSizeHint(QSize(0, 52));
        // The texts lie over the row: a click on them is the row's.
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_suggestionList->setItemWidget(item, cell);
    }
    // Goes before show(): a change of parent hides a widget.
    placeSuggestions();
    m_suggestionList->show();
}

// Runs on each change the controller reports. The selected stage only fills in its page and
// returns; the other stages make the whole result list anew, so no row has to be kept in step with
// the controller.
void PanelMusicRequest::rebuild()
{
    const MusicSearchState stage = m_controller->stage();
    m_searchBox->setVisible(stage != MusicSearchState::selected);
    if (stage == MusicSearchState::selected) {
        // The search box is hidden in this stage, so the suggestions hanging under it must go too.
        m_suggestionList->hide();
        // Without a selection the page shows empty texts instead of reading an empty optional.
        const SelectedMusic chosen = m_controller->selection().value_or(SelectedMusic{});
        m_selectedTitle->setText(highlightedText(chosen.songTitle, m_controller->searchedWord()));
        m_selectedArtist->setText(chosen.artist);
        m_stages->setCurrentWidget(m_selectedPage);
        return;
    }
    m_stages->setCurrentIndex(0);
    if (m_resultList) {
        m_resultList->hide();
        // This may be running inside a click on one of the old list's own rows, so the list is
        // deleted only once control is back in the event loop. Hiding it first keeps it from
        // taking up room beside the new one.
        m_resultList->deleteLater();
    }
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    const QList<ModelSong> results = m_controller->results();
    const std::optional<SelectedMusic> candidate = m_controller->candidate();
    for (const ModelSong &song : results) {
        // Captured by value in both handlers below, which outlive this loop and the local list of
        // results.
        const SelectedMusic music = SelectedMusic::of(song);
        auto *row = new TapRow(list);
        row->setObjectName(QStringLiteral("resultRow"));
        row->setStyleSheet(RoziziTheme::sheet(u"#resultRow { border-bottom: 1px solid @lineLight; }"));
        row->setAttribute(Qt::WA_StyledBackground);
        auto *rowLayout = new QHBoxLayout(row);
        auto *text = new QVBoxLayout;
        text->addWidget(songTitleLabel(song, m_controller->searchedWord(), row));
        text->addWidget(artistLabel(song.artist, row));
        rowLayout->addLayout(text, 1);
        auto *radio = new QRadioButton(row);
        // Qt's automatic grouping covers only buttons with the same parent, and each radio sits in
        // a row of its own. The checked one comes from the candidate instead, on each rebuild.
        radio->setAutoExclusive(false);
        radio->setChecked(candidate && *candidate == music);
        connect(radio, &QRadioButton::clicked, m_controller, [this, music] { m_controller->onTempMusicSelected(music); });
        rowLayout->addWidget(radio);
        // The whole row chooses its song, not only the small radio at its end.
        row->passTapsThroughTexts();
        connect(row, &TapRow::tapped, m_controller, [this, music] { m_controller->onTempMusicSelected(music); });
        listLayout->addWidget(row);
    }
    // Keeps a short list at the top instead of spreading its rows over the height.
    listLayout->addStretch(1);
    m_resultHost->addWidget(list);
    m_resultList = list;
    // A failure counts only in the search stage, where it takes precedence over the results.
    // Otherwise an empty list gives the empty text, also before a first search.
    if (stage == MusicSearchState::search && m_controller->searchFailed())
        m_resultContent->setState(LoadState::error);
    else
        m_resultContent->setState(results.isEmpty() ? LoadState::empty : LoadState::ready);
    m_choose->setVisible(stage == MusicSearchState::search && candidate.has_value());
}
