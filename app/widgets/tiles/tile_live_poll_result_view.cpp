/*
 * Shows a poll's result as up to three rows, each with a place for a check, the item's text and
 * its share. resultFor() does the arithmetic without touching widgets; the constructor calls it
 * once and builds the rows from what it returns. The constructor does not keep the poll or the
 * counts, so the rows show the result as it was then.
 */
#include "app/widgets/tiles/tile_live_poll_result_view.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/controls/asset_icon.h"
#include "app/widgets/tiles/tile_poll_info_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCheckSize = 18;
const QColor kMarked = RoziziTheme::color(ThemeColor::live);
const QColor kUnmarked = RoziziTheme::color(ThemeColor::barUnmarked);
const QColor kText = RoziziTheme::color(ThemeColor::text);

} // namespace

const QString TileLivePollResultView::kNoPoll = u"존재하지 않는 투표입니다."_s;

// Adds the listener's choice to the counts and takes an earlier, different one off. With counts 3,
// 2, 0, prev 1 and mine 2, the total is 5 + 1 - 1 = 5; item 1 drops to 2 (share 0.4), and item 2
// rises to 3 (share 0.6) and is marked.
TileLivePollResultView::Result TileLivePollResultView::resultFor(const ModelPoll &poll, const ModelPoll &counts,
                                                                 std::optional<int> mine, std::optional<int> prev)
{
    Result result;
    const bool changed = prev.has_value() && prev != mine;
    int total = 0;
    int largest = 0;
    for (int item = 1; item <= 3; ++item) {
        total += TilePollInfoView::itemCount(counts, item);
        largest = std::max(largest, TilePollInfoView::itemCount(counts, item));
        result.exists = result.exists || !TilePollInfoView::itemText(poll, item).isEmpty();
    }
    total += (mine ? 1 : 0) - (changed ? 1 : 0);
    result.total = std::max(total, 0);
    // Without votes the divisor is 1, so the shares come out as 0 and nothing is divided by zero.
    const int divisor = std::max(result.total, 1);
    for (int item = 1; item <= 3; ++item) {
        const QString text = TilePollInfoView::itemText(poll, item);
        if (text.isEmpty())
            continue;
        Row row{item, text, TilePollInfoView::itemCount(counts, item)};
        if (mine) {
            row.marked = item == *mine;
            if (row.marked)
                ++row.count;
        } else {
            // With no choice by the listener the leader is marked, and a tie marks each item that
            // has the largest count.
            row.marked = row.count == largest;
        }
        if (changed && item == *prev)
            --row.count;
        // Taking off the earlier choice can bring a count below 0, so the share is held between 0
        // and 1.
        row.share = std::clamp(static_cast<double>(row.count) / divisor, 0.0, 1.0);
        result.rows.append(row);
    }
    return result;
}

TileLivePollResultView::TileLivePollResultView(const ModelPoll &poll, const ModelPoll &counts, std::optional<int> mine,
                                               std::optional<int> prev, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tileLivePollResultView"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 5, 15, 5);
    layout->setSpacing(8);
    const Result result = resultFor(poll, counts, mine, prev);
    // A poll whose items all lack a text gets the notice alone, and no rows are built.
    if (!result.exists) {
        auto *none = new QLabel(kNoPoll, this);
        none->setObjectName(u"pollNotExisting"_s);
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none);
        return;
    }
    for (const Row &row : result.rows) {
        auto *line = new QWidget(this);
        line->setObjectName(u"pollResult%1"_s.arg(row.item));
        line->setProperty("marked", row.marked);
        auto *rowLayout = new QHBoxLayout(line);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(6);
        // The check, or its place kept empty.
        QWidget *mark = row.marked ? new AssetIcon(u"assets/images/ic_dialog/ic_red_check.png"_s, QSize(kCheckSize, kCheckSize), std::nullopt, line)
                                   : new QWidget(line);
        mark->setFixedSize(kCheckSize, kCheckSize);
        rowLayout->addWidget(mark, 0, Qt::AlignTop);
        rowLayout->addLayout(poll_parts::optionColumn(line, row.text, row.share, row.marked ? kMarked : kUnmarked,
                                                      u"pollResultShare%1"_s.arg(row.item), row.marked ? kMarked : kText),
                             1);
        layout->addWidget(line);
    }
}
