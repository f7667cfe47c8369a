#pragma once

#include "app/models/model_poll.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// The results of a poll with the listener's vote counted in: one row per option whose text
// is not empty, each with a check mark (red when marked), the text (at most two lines), a
// bar filled to the share (red when marked, grey otherwise) and the share in percent with
// one decimal. "존재하지 않는 투표입니다." when the poll has no option at all.
class TileLivePollResultView : public QWidget
{
    Q_OBJECT
public:
    static const QString kNoPoll; // "존재하지 않는 투표입니다."

    struct Row
    {
        int item = 0; // 1 to 3
        QString text;
        int count = 0;
        double share = 0; // 0 to 1
        bool marked = false;

        bool operator==(const Row &) const = default;
    };

    struct Result
    {
        bool exists = false; // some option has a text
        int total = 0;       // the shown total, never below 0
        QList<Row> rows;
    };

    // poll: the option texts; counts: the server's counts; mine: the listener's vote; prev:
    // the vote it replaces.
    TileLivePollResultView(const ModelPoll &poll, const ModelPoll &counts, std::optional<int> mine, std::optional<int> prev,
                           QWidget *parent = nullptr);

    // The server's counts are taken as they were before this listener's vote: the vote adds
    // one to its option and, when it replaces another, takes one from the earlier option.
    // Without a vote every option with the largest count is marked.
    static Result resultFor(const ModelPoll &poll, const ModelPoll &counts, std::optional<int> mine, std::optional<int> prev);
};
