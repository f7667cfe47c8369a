#include "toolkit/plain_text_input.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace toolkit::plain_text_input {

namespace {

// The owners of the clipboard and of the selection that left a request unanswered, each
// left alone until its deadline or until its mode's content changes. QClipboard says when
// another program takes the clipboard (on X11 through the XFixes extension) and when this
// one does, so a change is a new owner, or the old one with new content: either is asked.
struct Silence
{
    QDeadlineTimer until[2]{QDeadlineTimer(0), QDeadlineTimer(0)};
    QPointer<QClipboard> watched;
};

Silence &silence()
{
    static Silence state;
    return state;
}

int slotOf(QClipboard::Mode mode)
{
    return mode == QClipboard::Selection ? 1 : 0;
}

void watchChanges()
{
    Silence &state = silence();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (state.watched == clipboard)
        return;
    state.watched = clipboard;
    QObject::connect(clipboard, &QClipboard::changed, clipboard, [](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard || mode == QClipboard::Selection)
            silence().until[slotOf(mode)] = QDeadlineTimer(0);
    });
}

bool isSilent(QClipboard::Mode mode)
{
    watchChanges();
    return !silence().until[slotOf(mode)].hasExpired();
}

// Runs read on the clipboard of mode unless its owner is being left alone; an empty answer
// that took as long as a time-out marks the owner.
template<typename Result, typename Read>
Result askOwner(QClipboard::Mode mode, Read read)
{
    if (isSilent(mode))
        return Result();
    QElapsedTimer asked;
    asked.start();
    Result result = read(QGuiApplication::clipboard()->mimeData(mode));
    if (result == Result() && asked.elapsed() >= kUnansweredAfterMs)
        silence().until[slotOf(mode)] = QDeadlineTimer(kSilentForMs);
    return result;
}

enum class Mark {
    none,
    opensEmbedding,  // LRE, RLE, LRO, RLO: closed by PDF
    opensIsolate,    // LRI, RLI, FSI: closed by PDI
    closesEmbedding, // PDF
    closesIsolate    // PDI
};

Mark markOf(char16_t c)
{
    switch (c) {
    case 0x202A:
    case 0x202B:
    case 0x202D:
    case 0x202E:
        return Mark::opensEmbedding;
    case 0x202C:
        return Mark::closesEmbedding;
    case 0x2066:
    case 0x2067:
    case 0x2068:
        return Mark::opensIsolate;
    case 0x2069:
        return Mark::closesIsolate;
    default:
        return Mark::none;
    }
}

// Drops the direction marks of one line that have no partner in it, as the bidirectional
// algorithm pairs them: a PDF closes the latest embedding or override opened after the
// latest open isolate; a PDI closes the latest open isolate and ends whatever was opened
// inside it (those openers, never closed, are dropped too).
void appendPairedMarksOnly(QString &out, QStringView line)
{
    struct Open
    {
        qsizetype at;
        bool isolate;
    };
    std::vector<Open> open;
    std::vector<qsizetype> dropped;
    for (qsizetype i = 0; i < line.size(); ++i) {
        switch (markOf(line.at(i).unicode())) {
        case Mark::none:
            break;
        case Mark::opensEmbedding:
            open.push_back({i, false});
            break;
        case Mark::opensIsolate:
            open.push_back({i, true});
            break;
        case Mark::closesEmbedding:
            if (!open.empty() && !open.back().isolate)
                open.pop_back();
            else
                dropped.push_back(i);
            break;
        case Mark::closesIsolate: {
            const auto isolate = std::find_if(open.rbegin(), open.rend(), [](const Open &o) { return o.isolate; });
            if (isolate == open.rend()) {
                dropped.push_back(i);
                break;
            }
            while (!open.back().isolate) {
                dropped.push_back(open.back().at);
                open.pop_back();
            }
            open.pop_back();
            break;
        }
        }
    }
    for (const Open &o : open)
        dropped.push_back(o.at);
    if (dropped.empty()) {
        out.append(line);
        return;
    }
    std::sort(dropped.begin(), dropped.end());
    qsizetype from = 0;
    for (const qsizetype at : dropped) {
        out.append(line.mid(from, at - from));
        from = at + 1;
    }
    out.append(line.mid(from));
}

// Whether unit is one that cleaning changes or drops: a control character, a line or
// paragraph separator, a direction embedding, override or isolate.
bool needsCleaning(char16_t unit)
{
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029 || markOf(unit) != Mark::none;
}

} // namespace

bool offersPlainText(const QMimeData *data)
{
    const QPointer<const QMimeData> guard(data);
    if (!guard)
        return false;
    const QStringList formats = guard->formats();
    if (!guard)
        return false;
    return std::any_of(formats.cbegin(), formats.cend(), [](const QString &format) {
        return format == QLatin1String("text/plain") || format.startsWith(QLatin1String("text/plain;"));
    });
}

QString plainTextOf(const QMimeData *data)
{
    const QPointer<const QMimeData> guard(data);
    if (!offersPlainText(guard))
        return {};
    return guard ? guard->text() : QString();
}

QString clipboardText(QClipboard::Mode mode)
{
    return askOwner<QString>(mode, [](const QMimeData *data) { return plainTextOf(data); });
}

bool clipboardOffersText(QClipboard::Mode mode)
{
    return askOwner<bool>(mode, [](const QMimeData *data) { return offersPlainText(data); });
}

std::optional<QClipboard::Mode> clipboardModeOf(const QMimeData *data)
{
    if (!data)
        return std::nullopt;
    QClipboard *clipboard = QGuiApplication::clipboard();
    // Asking for the data only names it: its owner is asked nothing yet.
    if (data == clipboard->mimeData(QClipboard::Clipboard))
        return QClipboard::Clipboard;
    if (clipboard->supportsSelection() && data == clipboard->mimeData(QClipboard::Selection))
        return QClipboard::Selection;
    return std::nullopt;
}

QString cleaned(const QString &text, Lines lines)
{
    // Most text needs nothing, a megabyte included: it is only looked at.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return needsCleaning(c.unicode()); }))
        return text;
    // The controls go and the line breaks become one kind, then each line keeps only the
    // direction marks paired within it.
    QString flat;
    flat.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == u'\r' || unit == u'\n' || unit == 0x0085 || unit == 0x2028 || unit == 0x2029) {
            if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            flat.append(QLatin1Char('\n'));
        } else if (unit == u'\t') {
            flat.append(QLatin1Char(' '));
        } else if (!(unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))) {
            flat.append(QChar(unit));
        }
    }
    QString out;
    out.reserve(flat.size());
    const QChar separator = lines == Lines::many ? QLatin1Char('\n') : QLatin1Char(' ');
    qsizetype start = 0;
    while (true) {
        const qsizetype end = flat.indexOf(QLatin1Char('\n'), start);
        appendPairedMarksOnly(out, QStringView(flat).mid(start, end < 0 ? flat.size() - start : end - start));
        if (end < 0)
            break;
        out.append(separator);
        start = end + 1;
    }
    return out;
}

int roomLeft(int maxLength, int length, int selected)
{
    return std::max(0, maxLength - (length - selected));
}

QString fitted(const QString &text, int room)
{
    room = std::max(0, room);
    if (text.size() <= room)
        return text;
    if (room > 0 && text.at(room - 1).isHighSurrogate())
        --room;
    return text.left(room);
}

QString entering(const QString &text, Lines lines, int room)
{
    const QString clean = cleaned(text, lines);
    const QString cut = fitted(clean, room);
    // A cut may have left an opening mark without its partner; dropping it only shortens.
    return cut.size() == clean.size() ? clean : cleaned(cut, lines);
}

std::unique_ptr<QKeyEvent> enteringKeyEvent(const QKeyEvent &event, Lines lines, int room)
{
    // Which keys type their text, as Qt's text controls decide it.
    const QString text = event.text();
    if (text.isEmpty())
        return nullptr;
    const QChar first = text.at(0);
    const Qt::KeyboardModifiers command = event.modifiers() & ~Qt::KeypadModifier;
    const bool types = first.category() == QChar::Other_Format
                       || (command != Qt::ControlModifier && command != (Qt::ShiftModifier | Qt::ControlModifier)
                           && (first.isPrint() || first.category() == QChar::Other_PrivateUse || first.isHighSurrogate()
                               || (lines == Lines::many && first == QLatin1Char('\t'))));
    if (!types)
        return nullptr;
    const QString typed = entering(text, lines, room);
    if (typed == text)
        return nullptr;
    return std::make_unique<QKeyEvent>(event.type(), event.key(), event.modifiers(), typed, event.isAutoRepeat(), ushort(event.count()));
}

std::unique_ptr<QInputMethodEvent> enteringInputMethodEvent(const QInputMethodEvent &event, Lines lines, int room)
{
    room = std::max(0, room);
    const QString commit = entering(event.commitString(), lines, room);
    const QString preedit = event.preeditString().left(room - int(commit.size()));
    if (commit == event.commitString() && preedit == event.preeditString())
        return nullptr;
    // A composition that was cut keeps none of its attributes (they point into the full one).
    QList<QInputMethodEvent::Attribute> attributes;
    if (preedit == event.preeditString())
        attributes = event.attributes();
    auto out = std::make_unique<QInputMethodEvent>(preedit, attributes);
    out->setCommitString(commit, event.replacementStart(), event.replacementLength());
    return out;
}

} // namespace toolkit::plain_text_input
