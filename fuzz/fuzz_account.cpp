// The account package's reply readers on one reply body: the member record (as sent and as
// stored), the address lookup, the identity checks, the verification page's result text and
// the plain-text address reply. A reader either gives a record or fails with its own
// error; a stored member record reads back as it was stored.
#include "account/src/core/api_base.h"
#include "account/src/core/json_read.h"
#include "account/src/data/model/model_exist_di_response.h"
#include "account/src/data/model/model_ip_check_response.h"
#include "account/src/data/model/model_kmc_result.h"
#include "account/src/data/model/model_user_response.h"
#include "account/src/domain/usecase/usecase.h"
#include "fuzz/fuzz_entry.h"
#include "platform/app_config.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

using namespace vav_auth;

namespace {

template<typename F>
void readOrRecordError(F read)
{
    try {
        read();
    } catch (const RecordReadError &) {
    }
}

// The application keeps the member record as its JSON text and reads it back at start.
void checkStored(const VAVUserData &user)
{
    const QJsonDocument document = QJsonDocument::fromJson(user.toJsonText());
    fuzzing::check(document.isObject(), "a stored member record is not a JSON object");
    fuzzing::check(VAVUserData::fromJson(document.object()) == user, "a member record does not read back as stored");
}

void readEveryRecord(const QJsonObject &object)
{
    readOrRecordError([&] { checkStored(ModelUserResponse::fromJson(object).translate()); });
    readOrRecordError([&] { checkStored(VAVUserData::fromJson(object)); });
    readOrRecordError([&] { (void)ModelIPCheckResponse::fromJson(object); });
    readOrRecordError([&] { (void)ModelExistDIResponse::fromJson(object); });
    readOrRecordError([&] { (void)ModelKmcResult::fromJson(object).toJson(); });
    for (const QJsonValue &value : object)
        (void)json::intOrNumericText(value);
}

void checkTrailingAddress(const QString &body)
{
    const std::optional<QString> address = API::trailingIPv4(body);
    if (!address)
        return;
    fuzzing::check(body.endsWith(*address) || body.endsWith(*address + QLatin1Char('.')), "the address is not the end of the body");
    const QStringList parts = address->split(QLatin1Char('.'));
    fuzzing::check(parts.size() == 4, "the address has not four numbers");
    for (const QString &part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok);
        fuzzing::check(ok && number >= 0 && number <= 255, "an address number outside 0 to 255");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzing::silenceQtMessages();
    static QCoreApplication app(*argc, *argv);
    platform::setConfig(platform::AppConfig{});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(body);
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject object = document.object();
        readEveryRecord(object);
        // Replies carry their record under an envelope key.
        for (const QJsonValue &member : object) {
            if (member.isObject())
                readEveryRecord(member.toObject());
        }
    }
    (void)VAVAuthUsecase::instance().parseKmcResponse(text);
    checkTrailingAddress(text);
    return 0;
}
