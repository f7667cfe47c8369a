#pragma once

#include "app/models/model_poll.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLayout;

// The live poll's options with radio buttons and their current shares: one row per option
// whose text is not empty, in order (options are numbered 1 to 3), each with its text (at
// most two lines), a bar filled to its share and the share in percent with one decimal.
class TilePollInfoView : public QWidget
{
    Q_OBJECT
public:
    using OnChoice = std::function<void(int choice)>;

    struct Row
    {
        int item = 0; // 1 to 3
        QString text;
        double share = 0; // 0 to 1

        bool operator==(const Row &) const = default;
    };

    // poll: the option texts; counts: the current counts (none: every share is 0); choice:
    // the selected option (0 none).
    TilePollInfoView(const ModelPoll &poll, const std::optional<ModelPoll> &counts, int choice, OnChoice onChoice,
                     QWidget *parent = nullptr);

    // The share of option k is its count over the larger of the total and 1, kept in 0..1.
    static QList<Row> rowsFor(const ModelPoll &poll, const std::optional<ModelPoll> &counts);
    // "40.0%".
    static QString percentText(double share);
    // The options' texts and counts by number (1 to 3).
    static QString itemText(const ModelPoll &poll, int item);
    static int itemCount(const ModelPoll &poll, int item);
};

namespace poll_parts {

// A horizontal bar filled to a share from the left.
QWidget *shareBar(double share, const QColor &fill, QWidget *parent = nullptr);
// The option text: at most two lines, the rest cut with an ellipsis.
QWidget *optionText(const QString &text, QWidget *parent = nullptr);
// An option's column in line: its text over its bar and the share in percent (a label named
// percentName, in percentColor).
QLayout *optionColumn(QWidget *line, const QString &text, double share, const QColor &fill, const QString &percentName,
                      const QColor &percentColor);

} // namespace poll_parts
