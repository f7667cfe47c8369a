// Every JSON record reader of the application on one reply body: the body is decoded as the
// endpoints decode it, then the object, each object inside it and each element of a list
// in it goes to every reader. A reader either gives a record or throws JsonTypeError; what
// is stored on this machine reads back the same.
#include "app/apis/api_base.h"
#include "app/models/model_advertisement.h"
#include "app/models/model_alarm.h"
#include "app/models/model_app_info.h"
#include "app/models/model_attend_my_rank.h"
#include "app/models/model_attend_user_rank.h"
#include "app/models/model_blocked_user.h"
#include "app/models/model_cs_question.h"
#include "app/models/model_exe_update_info.h"
#include "app/models/model_json.h"
#include "app/models/model_my_attend.h"
#include "app/models/model_my_chat.h"
#include "app/models/model_my_reply.h"
#include "app/models/model_my_text.h"
#include "app/models/model_notice.h"
#include "app/models/model_podcast.h"
#include "app/models/model_podcast_episode.h"
#include "app/models/model_podcast_program.h"
#include "app/models/model_poll.h"
#include "app/models/model_prog_notice.h"
#include "app/models/model_prog_photo.h"
#include "app/models/model_program.h"
#include "app/models/model_reply.h"
#include "app/models/model_rozizi_return.h"
#include "app/models/model_song.h"
#include "app/models/model_stopper.h"
#include "app/models/model_subscribe_prog.h"
#include "app/models/model_talk.h"
#include "app/models/model_to_dj_text.h"
#include "app/models/model_utils.h"
#include "app/models/model_vav_event.h"
#include "app/models/model_vav_event_reply.h"
#include "app/models/model_visible_radio.h"
#include "app/utils/logger.h"
#include "fuzz/fuzz_entry.h"
#include "platform/app_config.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

template<typename F>
void readOrTypeError(F read)
{
    try {
        read();
    } catch (const JsonTypeError &) {
    }
}

template<typename Model>
void readAs(const QJsonValue &value)
{
    if (value.isObject()) {
        readOrTypeError([&] { (void)ModelUtils::modelCreater(value, &Model::fromJson); });
    } else if (value.isArray()) {
        readOrTypeError([&] { (void)ModelUtils::modelListCreater(value, &Model::fromJson); });
    }
}

void readProgram(const QJsonValue &value)
{
    if (value.isObject()) {
        readOrTypeError([&] {
            const ModelProgram program = ModelProgram::fromJson(value.toObject());
            (void)program.toString();
            (void)ModelProgram::fromJson(value.toObject(), 1, 2);
        });
    } else if (value.isArray()) {
        readOrTypeError([&] { (void)ModelProgram::listFromJson(value, 0, 0); });
    }
}

// Alarms are stored as their JSON and read back at every start.
void readAlarm(const QJsonValue &value)
{
    if (!value.isObject())
        return;
    readOrTypeError([&] {
        const ModelAlarm alarm = ModelAlarm::fromJson(value.toObject());
        fuzzing::check(ModelAlarm::fromJson(alarm.toJson()) == alarm, "an alarm does not read back as stored");
    });
}

void readEveryRecord(const QJsonValue &value)
{
    readAs<ModelAdvertisement<0>>(value);
    readAs<ModelAppInfo>(value);
    readAs<ModelAttendMyRank>(value);
    readAs<ModelAttendUserRank>(value);
    readAs<ModelBlockedUser>(value);
    readAs<ModelCSQuestion>(value);
    readAs<ModelExeUpdateInfo>(value);
    readAs<ModelMyAttend>(value);
    readAs<ModelMyChat>(value);
    readAs<ModelMyReply>(value);
    readAs<ModelMyText>(value);
    readAs<ModelNotice>(value);
    readAs<ModelPodcast>(value);
    readAs<ModelPodcastEpisode>(value);
    readAs<ModelPodcastProgram>(value);
    readAs<ModelPoll>(value);
    readAs<ModelProgNotice>(value);
    readAs<ModelProgPhoto>(value);
    readAs<ModelReply>(value);
    readAs<ModelRoziziReturn>(value);
    readAs<ModelSong>(value);
    readAs<ModelStopper>(value);
    readAs<ModelSubscribeProg>(value);
    readAs<ModelTalk>(value);
    readAs<ModelToDJText>(value);
    readAs<ModelVavEvent>(value);
    readAs<ModelVavEventReply>(value);
    readAs<ModelVisibleRadio>(value);
    readProgram(value);
    readAlarm(value);
}

// The listened-podcast list keeps each podcast as text; once stored, reading it back and
// storing it again gives the same text. (The first storing may still change it: a programme
// without pictures stores empty picture texts, which read back as the bare image base.)
void readStoredPodcast(const QByteArray &body)
{
    readOrTypeError([&] {
        std::optional<ModelPodcast> podcast = ModelPodcast::fromStoredText(QString::fromUtf8(body));
        if (!podcast)
            return;
        const std::optional<QString> first = podcast->toString();
        fuzzing::check(first.has_value(), "a stored podcast with an episode has no stored text");
        podcast = ModelPodcast::fromStoredText(*first);
        fuzzing::check(podcast.has_value(), "a stored podcast does not read back");
        const std::optional<QString> stored = podcast->toString();
        const std::optional<ModelPodcast> again = ModelPodcast::fromStoredText(stored.value_or(QString()));
        fuzzing::check(again && again->toString() == stored, "a stored podcast does not read back as stored");
    });
}

template<typename T>
std::optional<T> decodeBody(const QByteArray &body)
{
    try {
        return API<T>::_bodyToJson(body);
    } catch (const JsonKindError &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::silenceQtMessages();
    Logger::setWriters([](const QString &) {}, [](const QString &, const QString &) {});
    // Image addresses are completed with the configured hosts.
    platform::AppConfig config;
    config.appDataOrigin = QUrl(QStringLiteral("http://app-data.test"));
    config.podcastImageHost = QUrl(QStringLiteral("http://podcast-img.test"));
    platform::setConfig(config);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const std::optional<QJsonObject> object = decodeBody<QJsonObject>(body)) {
        readEveryRecord(*object);
        for (const QJsonValue &member : *object)
            readEveryRecord(member);
    }
    if (const std::optional<QJsonArray> list = decodeBody<QJsonArray>(body)) {
        readEveryRecord(*list);
        for (const QJsonValue &element : *list)
            readEveryRecord(element);
    }
    readStoredPodcast(body);
    return 0;
}
