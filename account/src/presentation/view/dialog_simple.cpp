/*
 * Shows a message with answer buttons as a modal route and lets a coroutine wait for the outcome.
 * Both show functions go through present(), which pushes a route whose builder makes a
 * SimpleDialog. A clicked button emits answered, the handler removes the route with that bool as
 * its result, and the waiting present() resumes and returns the value. showSimpleDialog ignores
 * it, while showChoiceDialog turns anything but a bool into an empty optional.
 */
#include "account/src/presentation/view/dialog_simple.h"

#include "account/src/core/dev_log.h"
#include "account/src/presentation/view/auth_palette.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vav_auth {

namespace {

constexpr auto kTag = "SimpleDialog";
constexpr int kWidth = 280;

QFrame *line(QFrame::Shape shape)
{
    auto *frame = new QFrame;
    frame->setFrameShape(shape);
    frame->setStyleSheet(QStringLiteral("QFrame { color: %1; }").arg(auth_palette::css(AuthColor::divider)));
    return frame;
}

// Shows the dialog and completes with what it closed with.
QCoro::Task<QVariant> present(QPointer<QWidget> context, QString message, QList<DialogChoice> choices)
{
    toolkit::Navigator *navigator = context ? toolkit::Navigator::rootOf(context) : nullptr;
    if (!navigator) {
        DevLog::log(kTag, QStringLiteral("no navigator to show the dialog on"));
        // The invalid QVariant stands for no answer, which showChoiceDialog tells apart from a
        // false one by its type.
        co_return QVariant();
    }
    toolkit::ModalRoute::Options options;
    options.barrierDismissible = true;
    // Keeps at least 40 pixels of the available width free: 400 gives the full 280, while 300
    // gives 260.
    options.contentWidth = [](int width) { return std::min(kWidth, width - 40); };
    auto *route = new toolkit::ModalRoute(
        [message, choices]() -> QWidget * {
            auto *dialog = new SimpleDialog(message, choices);
            QObject::connect(dialog, &SimpleDialog::answered, dialog, [dialog](bool answer) {
                // The route is looked up from the dialog and removed by identity, so the answer
                // closes this dialog even if another route lies above it. An answer that comes
                // when the route is no longer active or has no navigator is dropped.
                toolkit::Route *own = toolkit::Route::of(dialog);
                if (own && own->isActive() && own->navigator())
                    own->navigator()->removeRoute(own, answer);
            });
            return dialog;
        },
        options);
    auto closed = navigator->push(route);
    const QVariant result = co_await std::move(closed);
    co_return result;
}

} // namespace

SimpleDialog::SimpleDialog(const QString &message, const QList<DialogChoice> &choices, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimpleDialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#SimpleDialog { background: white; border-radius: 12px; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *text = new QLabel(message);
    text->setObjectName(QStringLiteral("dialogMessage"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setContentsMargins(20, 28, 20, 24);
    QFont font = text->font();
    font.setPixelSize(auth_palette::pixelSize(AuthText::field));
    text->setFont(font);
    layout->addWidget(text);
    layout->addWidget(line(QFrame::HLine));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The divider goes before each button but the first, so a dialog with one button has none.
        if (i > 0)
            buttons->addWidget(line(QFrame::VLine));
        const DialogChoice &choice = choices.at(i);
        auto *button = new QPushButton(choice.label);
        // The name depends on the answer alone. Two choices with the same answer would share a
        // name, and button() would find just one of them.
        button->setObjectName(choice.answer ? QStringLiteral("dialogYes") : QStringLiteral("dialogNo"));
        button->setFlat(true);
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; %1; color: %2; }")
                                  .arg(auth_palette::fontSizeCss(AuthText::field),
                                       choice.red ? auth_palette::css(AuthColor::failed) : QStringLiteral("black")));
        const bool answer = choice.answer;
        connect(button, &QPushButton::clicked, this, [this, answer] { Q_EMIT answered(answer); });
        // Equal stretch factors share the row's width between the buttons, whatever the length of
        // their labels.
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
}

QString SimpleDialog::message() const
{
    const auto *text = findChild<QLabel *>(QStringLiteral("dialogMessage"));
    return text ? text->text() : QString();
}

QPushButton *SimpleDialog::button(bool answer) const
{
    return findChild<QPushButton *>(answer ? QStringLiteral("dialogYes") : QStringLiteral("dialogNo"));
}

QCoro::Task<void> showSimpleDialog(QWidget *context, QString message)
{
    auto shown = present(context, std::move(message), {DialogChoice{QStringLiteral("확인"), true}});
    co_await std::move(shown);
}

QCoro::Task<std::optional<bool>> showChoiceDialog(QWidget *context, QString message, DialogChoice first, DialogChoice second)
{
    auto shown = present(context, std::move(message), {std::move(first), std::move(second)});
    const QVariant result = co_await std::move(shown);
    // The type has to be tested first, because toBool() on an invalid QVariant gives false and a
    // dismissed dialog would then look like a "no".
    if (result.metaType() != QMetaType::fromType<bool>())
        co_return std::nullopt;
    co_return result.toBool();
}

} // namespace vav_auth
