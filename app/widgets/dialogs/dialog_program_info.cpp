/*
 * Builds the page of programme texts and shows it as a modal route over the window.
 * showProgramInfoDialog pushes a route whose builder creates the widget, then waits for that route
 * to close. The close button and a tap on the page meet in one signal, closeTapped, and the
 * handler connected in the builder turns it into closing the route. The widget itself knows
 * nothing of the navigator, so without that connection a tap closes nothing.
 */
#include "app/widgets/dialogs/dialog_program_info.h"

#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "toolkit/bounded_label.h"
#include "toolkit/modal_route.h"
#include "toolkit/navigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// style holds bare declarations; the QLabel selector is put around them here, so callers pass
// none.
QLabel *label(const QString &text, const QString &style)
{
    auto *out = new toolkit::BoundedLabel(text, 0);
    out->setStyleSheet(QStringLiteral("QLabel { %1 }").arg(style));
    return out;
}

} // namespace

ProgramInfoDialog::ProgramInfoDialog(const ModelProgram &program, QWidget *parent)
    : QWidget(parent)
    , m_close(new QPushButton(u"닫기"_s))
    , m_closeIndent(new QWidget)
{
    const QString heading = RoziziTheme::sheet(u"color: white; @heroBold;");
    const QString body = RoziziTheme::sheet(u"color: white; @titleLight;");
    const QString staff = RoziziTheme::sheet(u"color: @textHint; @bodyLight;");
    // The order here is also the order of texts().
    const std::pair<QString, QString> parts[] = {
        {u"프로그램명"_s, program.pName},
        {u"프로그램 소개"_s, program.subTitle},
        {u"방송시간"_s, program.dispTime},
        {u"제작진"_s, program.description},
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 50, 30, 30);
    layout->setSpacing(6);
    for (const auto &[title, text] : parts) {
        layout->addWidget(label(title, heading));
        // The staff style is picked by comparing the heading, so a change to that heading in the
        // table must be made here too.
        QLabel *value = label(text, title == u"제작진"_s ? staff : body);
        value->setObjectName(u"programInfoText"_s);
        // The values are kept and the headings are not: four entries for eight labels.
        m_texts.append(value);
        layout->addWidget(value);
        layout->addSpacing(14);
    }
    m_close->setObjectName(u"programInfoClose"_s);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(RoziziTheme::sheet(u"QPushButton { color: white; background: transparent; border: 1px solid white; border-radius: 6px;"
                                              " padding: 6px 24px; @subtitle; }"));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_closeIndent);
    row->addWidget(m_close);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(m_close, &QPushButton::clicked, this, &ProgramInfoDialog::closeTapped);
}

QSize ProgramInfoDialog::sizeHint() const
{
    return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The spacer begins after the page's left margin of 30, hence the subtraction: at a width of 360
// it gets 120 - 30 = 90 and the button starts at 120. Below 90 the difference would be negative,
// so it is held at 0.
void ProgramInfoDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The button stands a third of the window's width in (the page margin included).
    m_closeIndent->setFixedWidth(std::max(0, width() / 3 - 30));
}

void ProgramInfoDialog::mousePressEvent(QMouseEvent *event)
{
    // An ignored mouse event would go on to the parent widget; accepting it ends it here.
    event->accept();
}

void ProgramInfoDialog::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A release also arrives here when the pointer was dragged off the page after the press; the
    // test lets such a drag close nothing.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT closeTapped();
}

QCoro::Task<void> showProgramInfoDialog(QPointer<QWidget> context, ModelProgram program)
{
    toolkit::Navigator *navigator = dialog_parts::rootNavigator(context);
    if (!navigator) {
        Logger::error("ProgramInfoDialog", u"no navigator to show the dialog on"_s);
        co_return;
    }
    toolkit::ModalRoute::Options options;
    options.barrierDismissible = true;
    options.contentWidth = [](int navigatorWidth) { return navigatorWidth; };
    // The builder holds its own copy of program, so it does not lean on this coroutine's frame.
    auto *route = new toolkit::ModalRoute(
        [program]() -> QWidget * {
            auto *dialog = new ProgramInfoDialog(program);
            // With the dialog as context the connection ends with it. A second tap while the route
            // is closing is harmless, as closeDialog then just answers false.
            QObject::connect(dialog, &ProgramInfoDialog::closeTapped, dialog, [dialog] { dialog_parts::closeDialog(dialog); });
            return dialog;
        },
        options);
    // The answer is true unconditionally, so this callback never holds the route open.
    route->setWillPop([] { return true; });
    auto shown = navigator->push(route);
    co_await shown;
}
