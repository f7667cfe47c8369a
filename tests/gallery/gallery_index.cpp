#include "tests/gallery/gallery_index.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace gallery {

namespace {

QString screenOf(const QString &picture)
{
    const QString name = QFileInfo(picture).completeBaseName();
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    return dash > 0 ? name.left(dash) : name;
}

QString relativeAddress(const QString &file)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(file));
}

} // namespace

QString indexPage(const QStringList &pictures)
{
    std::vector<std::pair<QString, QStringList>> screens;
    for (const QString &picture : pictures) {
        const QString screen = screenOf(picture);
        auto it = std::find_if(screens.begin(), screens.end(), [&](const auto &entry) { return entry.first == screen; });
        if (it == screens.end())
            it = screens.insert(screens.end(), {screen, {}});
        if (!it->second.contains(picture))
            it->second.append(picture);
    }

    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>dod gallery</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 16px; background: #F4F4F4; color: #222222; }\n"
        "nav a { margin-right: 10px; white-space: nowrap; }\n"
        "section { margin: 24px 0; }\n"
        ".pictures { display: flex; flex-wrap: wrap; gap: 16px; }\n"
        "figure { margin: 0; padding: 8px; background: white; border: 1px solid #DDDDDD; }\n"
        "figure img { display: block; width: 432px; height: auto; }\n"
        "figcaption { margin-top: 6px; font-family: monospace; }\n"
        "</style>\n</head>\n<body>\n");
    html += QStringLiteral("<h1>dod gallery</h1>\n<p>%1 pictures of %2 screens.</p>\n<nav>\n").arg(pictures.size()).arg(screens.size());
    for (const auto &[screen, shots] : screens)
        html += QStringLiteral("<a href=\"#%1\">%2</a>\n").arg(relativeAddress(screen), screen.toHtmlEscaped());
    html += QStringLiteral("</nav>\n");
    for (const auto &[screen, shots] : screens) {
        html += QStringLiteral("<section id=\"%1\">\n<h2>%2</h2>\n<div class=\"pictures\">\n").arg(relativeAddress(screen), screen.toHtmlEscaped());
        for (const QString &picture : shots) {
            const QString name = QFileInfo(picture).completeBaseName().toHtmlEscaped();
            const QString address = relativeAddress(picture);
            html += QStringLiteral("<figure><a href=\"%1\"><img src=\"%1\" alt=\"%2\" loading=\"lazy\"></a><figcaption>%2</figcaption></figure>\n")
                        .arg(address, name);
        }
        html += QStringLiteral("</div>\n</section>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

bool writeIndex(const QString &outDir, const QStringList &pictures)
{
    QSaveFile file(QDir(outDir).filePath(QStringLiteral("index.html")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(indexPage(pictures).toUtf8());
    return file.commit();
}

} // namespace gallery
