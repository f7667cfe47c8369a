#pragma once

#include "app/models/model_reply.h"
#include "app/widgets/kit/report_flow.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// What a reply list is about, and the values its requests carry.
struct ReplyTarget
{
    int parentId = 0;    // the photo ID, text ID or episode's item ID (a programme's ID again for programme replies)
    QString parentTitle; // the title of the text, photo or episode
    QString parentName;  // the radio programme's or podcast programme's name
    std::optional<int> programPid;
    std::optional<int> programCh;
    std::optional<int> programStation;
    std::optional<int> podcastId;
};

// The requests of one kind of reply list: the replies to a "from DJ" photo, to a "to DJ"
// text, to a podcast programme or to a podcast episode. The creator of a list picks the kind.
class ReplyBackend
{
public:
    enum class Kind { fromDjPhoto, toDj, podcastProg, podcastItem };

    virtual ~ReplyBackend() = default;

    static std::shared_ptr<ReplyBackend> make(Kind kind);

    virtual Kind kind() const = 0;
    bool isPodcast() const { return kind() == Kind::podcastProg || kind() == Kind::podcastItem; }
    // The replies, reqSize of them where the kind takes a size. Throws PageFailed when the call
    // failed; a readable reply without the list is an empty list.
    virtual QCoro::Task<QList<ModelReply>> list(ReplyTarget target, std::optional<int> reqSize) = 0;
    // The result text of the write; throws when the call failed.
    virtual QCoro::Task<QString> write(ReplyTarget target, QString text, QString dispName, QString userID, int userNo) = 0;
    // The result text of the delete of the listener's reply; throws when the call failed.
    virtual QCoro::Task<QString> remove(ReplyTarget target, int replyID, int userNo) = 0;
    // What a report of one of these replies is.
    virtual ReportFlow::Kind reportKind() const = 0;
};
