/*
 * Turns a poll and its optional counts into one selectable row per option and reports which option
 * is chosen. rowsFor works out the shares, and the constructor sets a radio button beside what
 * poll_parts::optionColumn stacks: the text over the bar and its percentage. The option number, 1
 * to 3, runs through it all as the key for texts and counts, the suffix of object names, the
 * button id and the value given to onChoice. Shares are computed once, at construction; a tap
 * moves the radio button and calls onChoice but leaves the bars as they are.
 */
#include "app/widgets/tiles/tile_poll_info_view.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/kit/tap_row.h"
#include "toolkit/bounded_label.h"
#include "toolkit/others_text.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kPollBarHeight = 8;
const QColor kBarFill = RoziziTheme::color(ThemeColor::barFill);
const QColor kBarTrack = RoziziTheme::color(ThemeColor::barTrack);
const QColor kPollText = RoziziTheme::color(ThemeColor::text);

class ShareBar final : public QWidget
{
public:
    ShareBar(double share, QColor fill, QWidget *parent)
        : QWidget(parent)
        , m_share(std::clamp(share, 0.0, 1.0))
        , m_fill(std::move(fill))
    {
        setFixedHeight(kPollBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The clamped share is also a dynamic property, so it can be read through a plain QWidget
        // pointer; the type itself is local to this file.
        setProperty("share", m_share);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track = rect();
        const qreal radius = track.height() / 2;
        painter.setBrush(kBarTrack);
        painter.drawRoundedRect(track, radius, radius);
        // A zero share leaves the bare track. Any other fill is at least as wide as the bar is
        // high, so its rounded ends keep their shape: 1% of a 200 pixel track would be 2 pixels
        // and is drawn as 8.
        if (m_share > 0) {
            painter.setBrush(m_fill);
            painter.drawRoundedRect(QRectF(track.topLeft(), QSizeF(std::max(track.height(), track.width() * m_share), track.height())),
                                    radius, radius);
        }
    }

private:
    double m_share;
    QColor m_fill;
};

} // namespace

QWidget *poll_parts::shareBar(double share, const QColor &fill, QWidget *parent)
{
    return new ShareBar(share, fill, parent);
}

QWidget *poll_parts::optionText(const QString &text, QWidget *parent)
{
    // At most two lines, the second cut with "…"; a run with no place to break breaks
    // between characters, so a long option never widens the poll.
    toolkit::BoundedLabel *label = toolkit::others_text::label(text, 2, parent);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setToolTip(text);
    return label;
}

// The widgets belong to line, but the returned layout has no parent yet: the caller must add it to
// line's own layout, which then owns it.
QLayout *poll_parts::optionColumn(QWidget *line, const QString &text, double share, const QColor &fill, const QString &percentName,
                                  const QColor &percentColor)
{
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(optionText(text, line));
    auto *barRow = new QHBoxLayout;
    barRow->setSpacing(6);
    barRow->addWidget(shareBar(share, fill, line), 1);
    auto *percent = new QLabel(TilePollInfoView::percentText(share), line);
    percent->setObjectName(percentName);
    // A common minimum width lets the bars of different rows end at the same place while the
    // figures fit in it.
    percent->setMinimumWidth(44);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    percent->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(percentColor.name()));
    barRow->addWidget(percent);
    column->addLayout(barRow);
    return column;
}

QString TilePollInfoView::itemText(const ModelPoll &poll, int item)
{
    switch (item) {
    case 1: return poll.item1;
    case 2: return poll.item2;
    case 3: return poll.item3;
    default: return {};
    }
}

int TilePollInfoView::itemCount(const ModelPoll &poll, int item)
{
    switch (item) {
    case 1: return poll.countItem1;
    case 2: return poll.countItem2;
    case 3: return poll.countItem3;
    default: return 0;
    }
}

// The total takes in all three counts, also that of an option without text, whose row is left out.
// Rows keep their original numbers, so a blank option 2 leaves items 1 and 3.
QList<TilePollInfoView::Row> TilePollInfoView::rowsFor(const ModelPoll &poll, const std::optional<ModelPoll> &counts)
{
    int total = 0;
    for (int item = 1; item <= 3; ++item)
        total += counts ? itemCount(*counts, item) : 0;
    QList<Row> rows;
    for (int item = 1; item <= 3; ++item) {
        const QString text = itemText(poll, item);
        if (text.isEmpty())
            continue;
        const int count = counts ? itemCount(*counts, item) : 0;
        // Counts 2, 1 and 2 give 0.4, 0.2 and 0.4. With no votes the divisor is 1, not 0, and the
        // clamp holds a negative count at 0.
        rows.append({item, text, std::clamp(static_cast<double>(count) / std::max(total, 1), 0.0, 1.0)});
    }
    return rows;
}

QString TilePollInfoView::percentText(double share)
{
    return QString::number(share * 100.0, 'f', 1) + QLatin1Char('%');
}

TilePollInfoView::TilePollInfoView(const ModelPoll &poll, const std::optional<ModelPoll> &counts, int choice, OnChoice onChoice,
                                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tilePollInfoView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 5, 15, 5);
    layout->setSpacing(8);
    auto *group = new QButtonGroup(this);
    for (const Row &row : rowsFor(poll, counts)) {
        auto *line = new TapRow(this);
        line->setObjectName(QStringLiteral("pollOptionRow%1").arg(row.item));
        auto *rowLayout = new QHBoxLayout(line);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(6);
        auto *radio = new QRadioButton(line);
        radio->setObjectName(QStringLiteral("pollOption%1").arg(row.item));
        // Set before the group's signal is connected below, so the initial choice is not reported
        // back. A choice of 0 matches no row and leaves all buttons off.
        radio->setChecked(row.item == choice);
        group->addButton(radio, row.item);
        rowLayout->addWidget(radio, 0, Qt::AlignTop);
        rowLayout->addLayout(
            poll_parts::optionColumn(line, row.text, row.share, kBarFill, QStringLiteral("pollShare%1").arg(row.item), kPollText), 1);
        line->passTapsThroughTexts();
        // The whole option chooses, its text as much as its small radio.
        connect(line, &TapRow::tapped, radio, &QRadioButton::click);
        layout->addWidget(line);
    }
    // Moving from option 1 to 2 toggles both buttons, but the group already holds 2 when 1 goes
    // off, so onChoice runs once, with 2. It gets 0 only when a button goes off and none is left
    // checked, for which checkedId gives -1.
    connect(group, &QButtonGroup::idToggled, this, [group, onChoice = std::move(onChoice)](int id, bool checked) {
        if (!onChoice)
            return;
        if (checked)
            onChoice(id);
        else if (group->checkedId() < 0)
            onChoice(0);
    });
}
