#include "app/models/model_program.h"

#include "app/models/model_json.h"
#include "app/models/model_utils.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QStringList>

ModelProgram ModelProgram::fromJson(const QJsonObject &json, std::optional<int> ch, std::optional<int> station)
{
    ModelProgram p;
    p.station = station ? *station : jsonread::integer(json, "Station");
    p.ch = ch ? *ch : jsonread::integer(json, "CH");
    p.pid = jsonread::integer(json, "PID");
    p.pName = jsonread::text(json, "PName");
    p.start = jsonread::integer(json, "Start");
    const int end = jsonread::integer(json, "End");
    p.end = end == 2359 ? 2400 : end;
    p.postNo = jsonread::integer(json, "PostNo");
    p.dispTime = jsonread::text(json, "DispTime");
    p.music = jsonread::integer(json, "Music");
    p.genre = jsonread::integer(json, "Genre");
    p.useHome = jsonread::integer(json, "UseHome");
    p.bgGrad = jsonread::integer(json, "BgGrad", p.bgGrad);
    p.bgMain = jsonread::integer(json, "BgMain", p.bgMain);
    p.bgMainObj = jsonread::integer(json, "BgMainObj");
    p.replayID = jsonread::integer(json, "ReplayID");
    p.urbanLocal = jsonread::integer(json, "Urban_Local");
    p.imgPerson = jsonread::text(json, "Img_Person");
    p.imgTitle = jsonread::text(json, "Img_Title");
    p.imgThumb = jsonread::text(json, "Img_Thumb");
    p.subTitle = jsonread::text(json, "subTitle");
    p.noticeChat = jsonread::text(json, "notice_chat");
    p.noticeProg = jsonread::text(json, "notice_prog");
    p.description = jsonread::text(json, "description");
    return p;
}

QList<ModelProgram> ModelProgram::listFromJson(const QJsonValue &list, std::optional<int> ch, std::optional<int> station)
{
    if (!list.isArray())
        throw JsonTypeError(QStringLiteral("ProgramList"), "a list", list);
    return ModelUtils::modelListCreater(list, [&](const QJsonObject &o) { return fromJson(o, ch, station); });
}

QList<std::pair<QString, QJsonValue>> ModelProgram::fields() const
{
    return {
        {QStringLiteral("Station"), station},
        {QStringLiteral("CH"), ch},
        {QStringLiteral("PID"), pid},
        {QStringLiteral("PName"), pName},
        {QStringLiteral("Start"), start},
        {QStringLiteral("End"), end},
        {QStringLiteral("PostNo"), postNo},
        {QStringLiteral("DispTime"), dispTime},
        {QStringLiteral("Music"), music},
        {QStringLiteral("Genre"), genre},
        {QStringLiteral("UseHome"), useHome},
        {QStringLiteral("BgGrad"), bgGrad},
        {QStringLiteral("BgMain"), bgMain},
        {QStringLiteral("BgMainObj"), bgMainObj},
        {QStringLiteral("ReplayID"), replayID},
        {QStringLiteral("Urban_Local"), urbanLocal},
        {QStringLiteral("Img_Person"), imgPerson},
        {QStringLiteral("Img_Title"), imgTitle},
        {QStringLiteral("Img_Thumb"), imgThumb},
        {QStringLiteral("subTitle"), subTitle},
        {QStringLiteral("notice_chat"), noticeChat},
        {QStringLiteral("notice_prog"), noticeProg},
        {QStringLiteral("description"), description},
    };
}

QJsonObject ModelProgram::toJson() const
{
    QJsonObject out;
    for (const auto &[key, value] : fields())
        out.insert(key, value);
    return out;
}

QString ModelProgram::toString() const
{
    QStringList parts;
    for (const auto &[key, value] : fields())
        parts.append(key + QStringLiteral(": ") + (value.isString() ? value.toString() : QString::number(value.toInteger())));
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

std::chrono::microseconds ModelProgram::hhmmToDuration(int hhmm)
{
    using namespace std::chrono;
    const int hours = hhmm / 100; // toward zero
    const int minutes = ((hhmm % 100) + 100) % 100;
    microseconds duration = hours * 1h + minutes * 1min;
    if (duration > 24h)
        duration -= 24h;
    return duration;
}

ModelProgram ModelProgram::copyWith(int newStart) const
{
    ModelProgram copy = *this;
    copy.start = newStart;
    return copy;
}

std::size_t ModelProgram::hashCode() const
{
    return qHash(*this);
}

std::size_t qHash(const ModelProgram &program, std::size_t seed)
{
    return qHashMulti(seed, program.pid, program.start, program.end);
}
