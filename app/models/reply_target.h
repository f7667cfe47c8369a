#pragma once

#include <QString>

#include <optional>

// The kind of a reply list: what its replies are written under.
enum class ReplyKind {
    fromDjPhoto,
    toDj,
    podcastProg,
    podcastItem,
    event
};

// What a report is about; one report endpoint takes them all.
enum class ReportKind {
    chat,
    fromDjPhoto,
    toDjText,
    toDjReply,
    podcastProgReply,
    podcastItemReply,
    eventItemReply
};

// What a reply list is about, and the values its requests carry.
struct ReplyTarget
{
    qint64 parentId = 0; // the photo ID, text ID, event ID or episode's item ID (a programme's ID again for programme replies)
    QString parentTitle; // the title of the text, photo or episode
    QString parentName;  // the radio programme's or podcast programme's name
    std::optional<int> programPid;
    std::optional<int> programCh;
    std::optional<int> programStation;
    std::optional<int> podcastId;
};

// Another listener's content being reported.
struct ContentReport
{
    ReportKind kind = ReportKind::toDjText;
    int ch = 0;
    qint64 pid = 0; // the programme, podcast or event the content belongs to (an event by its id)
    QString problemText;
    int authorUserNo = 0;
};
