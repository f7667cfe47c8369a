/*
 * Logs list entries that were left out and completes image paths: the three public parsers differ
 * only in the folder they pass to imageUrl, which joins origin, folder and path.
 */
#include "app/models/model_utils.h"

#include "app/apis/manager_api.h"
#include "app/utils/logger.h"

void ModelUtils::logDroppedEntry(const JsonRangeError &error)
{
    Logger::warning("ModelUtils", QStringLiteral("list entry dropped: ") + QString::fromUtf8(error.what()));
}

QString ModelUtils::imageUrl(const QString &path, const char *folder)
{
    // A full address needs neither origin nor folder and passes unchanged.
    if (path.startsWith(QLatin1String("http")))
        return path;
    QString origin = APIManager::origin(APIManager::Server::appData).toString(QUrl::FullyEncoded);
    // Each folder begins with a slash, so one left on the origin would double it, as in "host/"
    // plus "/upload/img_photo/".
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin + QLatin1String(folder) + path;
}

QString ModelUtils::roziziImageProgramUrlParser(const QString &path)
{
    return imageUrl(path, "/upload/img_new/");
}

QString ModelUtils::roziziImageEventUrlParser(const QString &path)
{
    return imageUrl(path, "/upload/img_cs_event/");
}

QString ModelUtils::roziziImagePhotoUrlParser(const QString &path)
{
    return imageUrl(path, "/upload/img_photo/");
}
