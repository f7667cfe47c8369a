/*
 * Shows one recording as a row and runs its two actions, playing and deleting, as coroutines
 * started from the button clicks. Both work on the row's own copy of the record. Deleting waits
 * for dialogs, during which the row itself may be destroyed, so the code after each wait depends
 * on what was checked or copied before it. The row never removes itself: the callback given to the
 * constructor is what brings the list up to date.
 */
#include "app/widgets/tiles/tile_record.h"

#include "app/desktop/desktop_audio_handler.h"
#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/widget_utils.h"
#include "app/widgets/dialogs/dialog_instant_player.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/dialogs/dialog_twobutton.h"
#include "toolkit/fire_and_forget.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr auto kTag = "TileRecord";

} // namespace

QPushButton *rowActionButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: 1px solid @lineMedium; border-radius: 14px; background: white;"
                                             " color: @textDim; @small; padding: 4px 12px; }"
                                             "QPushButton:pressed { background: @lineLight; }"));
    return button;
}

// The title and the length read m_record, not the parameter that has been moved from. This relies
// on m_record being declared before them in the class, since members are initialised in that
// order.
TileRecord::TileRecord(const toolkit::AppContext &context, ModelRecord record, std::function<void()> onDeleted, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_record(std::move(record))
    , m_onDeleted(std::move(onDeleted))
    , m_title(new QPushButton(m_record.fileName))
    , m_length(new QLabel(QStringLiteral("녹음길이 - ") + lengthText(m_record.duration)))
    , m_delete(rowActionButton(QStringLiteral("삭제")))
{
    setObjectName(QStringLiteral("TileRecord"));
    auto *note = new QLabel;
    note->setObjectName(QStringLiteral("recordNote"));
    note->setPixmap(QPixmap::fromImage(tintedImage(assetImage(QStringLiteral("assets/images/ic_etc/ic_music_note.png"), 2.0),
                                                   RoziziTheme::color(ThemeColor::accent))));
    m_title->setObjectName(QStringLiteral("recordTitle"));
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; text-align: left; color: black; @subtitle; }"));
    m_length->setObjectName(QStringLiteral("recordLength"));
    m_length->setTextFormat(Qt::PlainText);
    m_length->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textMeta; @caption; }"));
    m_delete->setObjectName(QStringLiteral("recordDelete"));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_length);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(15, 10, 15, 10);
    line->addWidget(note);
    line->addLayout(texts, 1);
    line->addWidget(m_delete);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(RoziziTheme::sheet(u"QWidget { background: @line; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Joining the column also makes the note, the texts and the button children of this row; they
    // were created without a parent.
    column->addLayout(line);
    column->addWidget(divider);

    connect(m_title, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(play(), QString::fromLatin1(kTag)); });
    connect(m_delete, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(askAndDelete(), QString::fromLatin1(kTag)); });
}

// Negative lengths count as 0 and part seconds are dropped. 5,025,900 ms is 5025 s: 5025 / 3600 =
// 1, 83 % 60 = 23 and 5025 % 60 = 45, so "01:23:45". Hours are not wrapped, so 100 hours give
// "100:00:00".
QString TileRecord::lengthText(qint64 durationMs)
{
    const qint64 seconds = std::max<qint64>(durationMs, 0) / 1000;
    const auto two = [](qint64 value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); };
    return two(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) + QLatin1Char(':') + two(seconds % 60);
}

// The file name is only what the player shows; the recording is found by its relative path. No
// member is read after the wait.
QCoro::Task<void> TileRecord::play()
{
    PlayingContentInfo info;
    info.title = QStringLiteral("녹음한 방송 듣기");
    info.subTitle = m_record.fileName;
    auto playing = showInstantRecordPlayer(this, m_context, info, m_record.relativePath);
    co_await std::move(playing);
}

QCoro::Task<void> TileRecord::askAndDelete()
{
    // Turns null if the row is destroyed while the question is open. It has to be tested before
    // any member is touched again.
    QPointer<TileRecord> self(this);
    auto asking = askToConfirm(this, QStringLiteral("파일을 삭제하시겠습니까?"));
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    // The list is read again either way, so that it shows what the folder holds.
    // The refresh may rebuild the list and delete this row: keep a copy.
    const std::function<void()> refresh = m_onDeleted;
    QFile file(m_record.relativePath);
    // A file already gone counts as deleted; one the system keeps is said so.
    if (!file.remove() && file.exists()) {
        Logger::warning(kTag, QStringLiteral("could not delete %1: %2").arg(m_record.relativePath, file.errorString()));
        // From here on the row may be gone again once the wait ends, so only the local copy of the
        // callback is used below.
        auto telling = showNobuttonDialog(this, QStringLiteral("파일을 삭제하지 못했습니다."));
        co_await std::move(telling);
    }
    if (refresh)
        refresh();
}
