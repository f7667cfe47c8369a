/*
 * Keeps a small text record beside each part's pictures and builds one HTML page from those
 * records. putInPlace swaps a finished folder for the one of the earlier run, reads the records
 * back through readPartRecord and hands them to indexPage, so the page is written anew on each
 * call and nothing is kept in memory between calls. writePartRecord has to have run on the staging
 * folder before that, since a folder without a record is left off the page. A lock file in the
 * output folder is held over both the swap and the writing of the page.
 */
#include "tests/gallery/gallery_index.h"

#include "tests/gallery/gallery_variant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <utility>
#include <vector>

namespace gallery {

namespace {

// Lines of tab-separated fields, the first of which says what the line holds: commit, time,
// picture or failure.
const QString kRecordFile = QStringLiteral("pictures.tsv");

// "hidpi-onair.png" belongs to the screen "hidpi". A name without a dash, or with one at its very
// start, is a screen of its own under its whole name.
QString screenOf(const QString &picture)
{
    const QString name = QFileInfo(picture).completeBaseName();
    const qsizetype dash = name.indexOf(QLatin1Char('-'));
    return dash > 0 ? name.left(dash) : name;
}

// Encodes a slash as well, so a folder and a file are encoded apart and joined with a plain slash
// afterwards. The section ids and the links to them both go through here, which keeps them equal.
QString relativeAddress(const QString &file)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(file));
}

// A line of the record holds no tab or line break of its own.
QString field(QString text)
{
    // readPartRecord tells lines apart by their number of fields: a tab left in a caption would
    // add a field, and a line break would cut the line in two.
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

// Groups the parts by their name without the variant, then writes the head, the list of links and
// one section per group. Names, captions and failures are escaped where they enter the HTML, so
// callers pass them as plain text.
QString indexPage(const QList<IndexPart> &parts)
{
    // The variants of each part, in the order given.
    std::vector<std::pair<QString, QList<IndexPart>>> groups;
    // Counts each variant's copy: a picture drawn in three variants adds three.
    qsizetype total = 0;
    // Counted once over all variants, unlike total, so the two numbers in the opening paragraph
    // are not of the same kind.
    QStringList fixtureNames;
    for (const IndexPart &part : parts) {
        // Starts as the whole name, which stays the group's name if variantOf leaves it as it is.
        QString base = part.name;
        variantOf(part.name, &base);
        // A search through a vector rather than a sorted map, so that groups stay in the order in
        // which their first part was given.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &entry) { return entry.first == base; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {base, {}});
        group->second.append(part);
        total += part.pictures.size();
        for (const IndexPicture &picture : part.pictures) {
            // Named by the group and not by the variant, so that a fixture drawn in two variants
            // counts once, while files of the same name in two groups count apart.
            const QString name = base + QLatin1Char('/') + picture.file;
            if (picture.fixture && !fixtureNames.contains(name))
                fixtureNames.append(name);
        }
    }
    // One failing variant is enough to mark the whole group.
    const auto failedGroup = [](const QList<IndexPart> &variants) {
        return std::any_of(variants.begin(), variants.end(), [](const IndexPart &part) { return !part.failures.isEmpty(); });
    };
    const auto labelOf = [](const IndexPart &part) {
        const Variant *variant = variantOf(part.name);
        return variant ? variantLabel(*variant) : part.name;
    };

    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<title>dod gallery</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 16px; background: #F4F4F4; color: #222222; }\n"
        "nav a { margin-right: 10px; white-space: nowrap; }\n"
        "section { margin: 24px 0; }\n"
        ".run { font-family: monospace; color: #555555; margin: 2px 0; }\n"
        ".picture { margin: 12px 0 20px; padding: 8px; background: white; border: 1px solid #DDDDDD; }\n"
        ".picture.fixture { border-style: dashed; }\n"
        ".picture .name { font-family: monospace; }\n"
        ".variants { display: flex; flex-wrap: wrap; gap: 12px; align-items: flex-start; margin-top: 6px; }\n"
        "figure { margin: 0; }\n"
        "figure img { display: block; border: 1px solid #DDDDDD; }\n"
        "figcaption { margin-top: 4px; font-family: monospace; color: #555555; }\n"
        ".fixture-mark { color: #555555; font-style: italic; }\n"
        "nav a.failed, h2 .failed, h4.failed { color: #C62828; font-weight: bold; }\n"
        ".failures { background: #FFEBEE; border: 1px solid #C62828; padding: 8px 12px; }\n"
        ".failures li { font-family: monospace; white-space: pre-wrap; }\n"
        "</style>\n</head>\n<body>\n");
    // Groups are counted, not variants: a part that failed in two variants adds one.
    const auto failed = std::count_if(groups.begin(), groups.end(), [&](const auto &group) { return failedGroup(group.second); });
    // Taken from variants() and not from the parts at hand, so the sentence also names a variant
    // that no part here was drawn in.
    QStringList labels;
    for (const Variant &variant : variants())
        labels.append(variantLabel(variant));
    html += QStringLiteral("<h1>dod gallery</h1>\n<p>%1 pictures in %2 parts, each drawn as the listener meets the window: %3, side by side.")
                .arg(total)
                .arg(groups.size())
                .arg(labels.join(QStringLiteral("; ")).toHtmlEscaped());
    html += QStringLiteral(" Each shows the window with its title bar, but the %1 marked as fixtures: a single part drawn on its own.").arg(fixtureNames.size());
    if (failed > 0)
        html += QStringLiteral(" <strong class=\"failed\">%1 failed their checks.</strong>").arg(failed);
    html += QStringLiteral("</p>\n<nav>\n");
    // Inside this loop and the next, variants means the group's parts and hides the function
    // variants() used above.
    for (const auto &[base, variants] : groups) {
        if (!failedGroup(variants))
            html += QStringLiteral("<a href=\"#%1\">%2</a>\n").arg(relativeAddress(base), base.toHtmlEscaped());
        else
            html += QStringLiteral("<a class=\"failed\" href=\"#%1\">%2 (failed)</a>\n").arg(relativeAddress(base), base.toHtmlEscaped());
    }
    html += QStringLiteral("</nav>\n");
    for (const auto &[base, variants] : groups) {
        // Already HTML, so it goes into the heading unescaped, unlike the name before it.
        const QString mark = failedGroup(variants) ? QStringLiteral(" <span class=\"failed\">failed</span>") : QString();
        html += QStringLiteral("<section id=\"%1\">\n<h2>%2%3</h2>\n").arg(relativeAddress(base), base.toHtmlEscaped(), mark);
        for (const IndexPart &part : variants) {
            html += QStringLiteral("<p class=\"run\">%1: commit %2, drawn %3</p>\n")
                        .arg(labelOf(part).toHtmlEscaped(), part.commit.toHtmlEscaped(), part.time.toHtmlEscaped());
        }
        for (const IndexPart &part : variants) {
            if (part.failures.isEmpty())
                continue;
            html += QStringLiteral("<div class=\"failures\">\n<h4 class=\"failed\">%1</h4>\n<p>These pictures are from a run whose checks failed:</p>\n<ul>\n")
                        .arg(labelOf(part).toHtmlEscaped());
            for (const QString &failure : part.failures)
                html += QStringLiteral("<li>%1</li>\n").arg(failure.toHtmlEscaped());
            html += QStringLiteral("</ul>\n</div>\n");
        }
        // Each picture once, with its variants side by side, grouped by screen.
        std::vector<std::pair<QString, QList<IndexPicture>>> screens;
        // Collects the union over the variants, so a picture that a single variant drew still gets
        // its place.
        for (const IndexPart &part : variants) {
            for (const IndexPicture &picture : part.pictures) {
                const QString screen = screenOf(picture.file);
                auto it = std::find_if(screens.begin(), screens.end(), [&](const auto &entry) { return entry.first == screen; });
                if (it == screens.end())
                    it = screens.insert(screens.end(), {screen, {}});
                // The first variant that has the file supplies its caption and fixture mark; those
                // of later variants are not shown.
                if (std::none_of(it->second.begin(), it->second.end(), [&](const IndexPicture &shown) { return shown.file == picture.file; }))
                    it->second.append(picture);
            }
        }
        for (const auto &[screen, shots] : screens) {
            html += QStringLiteral("<h3>%1</h3>\n").arg(screen.toHtmlEscaped());
            for (const IndexPicture &picture : shots) {
                const QString name = QFileInfo(picture.file).completeBaseName().toHtmlEscaped();
                const QString fixture = picture.fixture ? QStringLiteral(" fixture") : QString();
                const QString fixtureMark = picture.fixture ? QStringLiteral(" <span class=\"fixture-mark\">fixture: a single part on its own</span>") : QString();
                html += QStringLiteral("<div class=\"picture%1\"><span class=\"name\">%2</span>%3<br>%4\n<div class=\"variants\">\n")
                            .arg(fixture, name, fixtureMark, picture.caption.toHtmlEscaped());
                for (const IndexPart &part : variants) {
                    const QString label = labelOf(part).toHtmlEscaped();
                    // The gap is shown as a figure of its own, so that a picture missing from one
                    // variant is noticed.
                    if (std::none_of(part.pictures.begin(), part.pictures.end(), [&](const IndexPicture &drawn) { return drawn.file == picture.file; })) {
                        html += QStringLiteral("<figure><figcaption>%1: not drawn</figcaption></figure>\n").arg(label);
                        continue;
                    }
                    // A picture at ratio 2 is shown at the window's size, as the listener sees it.
                    const QString address = relativeAddress(part.name) + QLatin1Char('/') + relativeAddress(picture.file);
                    const Variant *variant = variantOf(part.name);
                    // A browser divides the file's pixels by the density given here: at ratio 2, a
                    // file 800 pixels wide is laid out 400 wide. At ratio 1 the plain src is
                    // enough.
                    const QString ratio = variant && variant->ratio != 1.0 ? QStringLiteral(" srcset=\"%1 %2x\"").arg(address).arg(variant->ratio) : QString();
                    // All four texts go in by one arg() call, as an encoded address can hold a
                    // percent sign followed by digits, which a further arg() could take for a
                    // place marker.
                    html += QStringLiteral("<figure><a href=\"%1\"><img src=\"%1\"%2 alt=\"%3, %4\" loading=\"lazy\"></a><figcaption>%4</figcaption></figure>\n")
                                .arg(address, ratio, name, label);
                }
                html += QStringLiteral("</div>\n</div>\n");
            }
        }
        html += QStringLiteral("</section>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

// Needs dir to exist already. The text goes to a temporary file that takes the record's name on
// commit, so an earlier record stays whole if this one fails.
bool writePartRecord(const QString &dir, const IndexPart &part)
{
    QSaveFile file(QDir(dir).filePath(kRecordFile));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text = QStringLiteral("commit\t%1\ntime\t%2\n").arg(field(part.commit), field(part.time));
    for (const IndexPicture &picture : part.pictures) {
        // An empty caption still leaves its tab, so the line keeps the three fields the reader
        // asks for.
        text += QStringLiteral("picture\t%1\t%2").arg(field(picture.file), field(picture.caption));
        text += picture.fixture ? QStringLiteral("\tfixture\n") : QStringLiteral("\n");
    }
    for (const QString &failure : part.failures)
        text += QStringLiteral("failure\t%1\n").arg(field(failure));
    // The result is not tested here because QSaveFile remembers a failed write and commit() then
    // returns false.
    file.write(text.toUtf8());
    return file.commit();
}

// The name comes from the caller, as the record does not hold it. Lines of another kind or number
// of fields are passed over, and a commit or time that is absent stays empty. Only a file that
// cannot be opened gives no part; an empty one gives a part without pictures.
std::optional<IndexPart> readPartRecord(const QString &dir, const QString &name)
{
    QFile file(QDir(dir).filePath(kRecordFile));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    IndexPart part{name, {}, {}, {}, {}};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 2 && fields[0] == QLatin1String("commit"))
            part.commit = fields[1];
        else if (fields.size() == 2 && fields[0] == QLatin1String("time"))
            part.time = fields[1];
        else if ((fields.size() == 3 || fields.size() == 4) && fields[0] == QLatin1String("picture"))
            part.pictures.append({fields[1], fields[2], fields.size() == 4 && fields[3] == QLatin1String("fixture")});
        else if (fields.size() == 2 && fields[0] == QLatin1String("failure"))
            part.failures.append(fields[1]);
    }
    return part;
}

// Only the last piece of staging's path is used, looked up in outDir, so the folder must lie
// directly there and be given without a trailing slash.
bool putInPlace(const QString &outDir, const QString &staging, const QString &part, const QStringList &partOrder)
{
    QDir out(outDir);
    QLockFile lock(out.filePath(QStringLiteral(".index.lock")));
    // A lock is not taken for abandoned because of its age, so a run waits as long as another one
    // needs. The lock is released on every return, when it goes out of scope.
    lock.setStaleLockTime(0);
    if (!lock.lock())
        return false;
    const QString target = out.filePath(part);
    const QString old = out.filePath(QLatin1Char('.') + part + QStringLiteral(".old"));
    // A leftover of a run that was stopped midway would stand in the way of the rename below.
    QDir(old).removeRecursively();
    // Renaming onto an existing folder fails, so the earlier pictures step aside first: "kit"
    // becomes ".kit.old".
    if (QFileInfo::exists(target) && !out.rename(part, QFileInfo(old).fileName()))
        return false;
    // A rename and not a copy, so the part's folder never stands there half filled.
    if (!out.rename(QFileInfo(staging).fileName(), part))
        return false;
    QDir(old).removeRecursively();

    // Still under the lock: otherwise a run that had read older records could write its page over
    // a newer one.
    QList<IndexPart> parts;
    // Decides both the order and the choice of parts: a folder whose name is not in partOrder
    // stays off the page even if it holds a record.
    for (const QString &name : partOrder) {
        if (auto record = readPartRecord(out.filePath(name), name))
            parts.append(*record);
    }
    // The new pictures are in place by now, so a false from here on means that the page is still
    // the earlier one.
    QSaveFile index(out.filePath(QStringLiteral("index.html")));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write(indexPage(parts).toUtf8());
    return index.commit();
}

} // namespace gallery
