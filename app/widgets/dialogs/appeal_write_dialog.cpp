/*
 * Builds a bottom sheet around a text form and carries the form's submission. The typed text lives
 * in the controller's document, which the field only displays. The send button starts the
 * controller's submit(), and the controller's sent signal closes the sheet by the same call as the
 * close button. showAppealWriteDialog() hands a builder for the dialog to bottom_sheet::show() and
 * completes with it.
 */
#include "app/widgets/dialogs/appeal_write_dialog.h"

#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/appeal_write_dialog_p.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/tiles/picture_button.h"
#include "toolkit/fire_and_forget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "PanelAppealWriteController";
// Share of the holding area's height: an area 800 high gives a sheet of 720.
constexpr double kSheetHeight = 0.9;

} // namespace

PanelAppealWrite::PanelAppealWrite(int programId, int channel, SignInService &signIn, DialogPresenter &dialogs, QWidget *parent)
    : QWidget(parent)
    , m_controller(programId, channel, signIn, dialogs)
    , m_field(new CountedTextEdit(PanelAppealWriteController::kMaxLength, this))
    , m_send(new QPushButton(QStringLiteral("보내기"), this))
{
    setObjectName(QStringLiteral("PanelAppealWrite"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 20);
    layout->setSpacing(10);

    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("appealBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    // The #appealBox selector keeps the fill and the rounded corners off the widgets inside the
    // box.
    box->setStyleSheet(RoziziTheme::sheet(u"#appealBox { background: @surfaceMuted; border-radius: 10px; }"));
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 12, 12, 8);
    m_field->setObjectName(QStringLiteral("appealText"));
    // Typing edits the controller's own document, so nothing has to be copied back before a send.
    m_field->setDocument(m_controller.textController());
    m_field->setPlaceholderText(QStringLiteral("내용을 입력해주세요"));
    m_field->setFrameShape(QFrame::NoFrame);
    m_field->setStyleSheet(RoziziTheme::sheet(u"QPlainTextEdit { background: transparent; @body; }"));
    m_controller.attachTextField(m_field);
    boxLayout->addWidget(m_field, 1);
    // The field supplies its counter label; the form only decides that it stands below the text,
    // at the right.
    QLabel *counter = m_field->counterLabel();
    counter->setObjectName(QStringLiteral("appealCounter"));
    boxLayout->addWidget(counter, 0, Qt::AlignRight);
    layout->addWidget(box, 1);

    m_send->setObjectName(QStringLiteral("appealSend"));
    m_send->setCursor(Qt::PointingHandCursor);
    m_send->setFixedHeight(48);
    m_send->setStyleSheet(RoziziTheme::sheet(
        u"QPushButton { color: white; background: @text; border: none; border-radius: 10px; @titleBold; }"));
    layout->addWidget(m_send);

    // The sheet closes once the completion message has closed.
    connect(&m_controller, &PanelAppealWriteController::sent, this, [this] { dialog_parts::closeDialog(this); });
    // The click handler returns while submit() may still be waiting. The context is a QPointer, so
    // it reads null if the form is destroyed in the meantime.
    connect(m_send, &QPushButton::clicked, this, [this] {
        toolkit::fireAndForget(m_controller.submit(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
}

// A press beside the text field takes the focus from it and so ends typing.
void PanelAppealWrite::mousePressEvent(QMouseEvent *event)
{
    if (m_field->hasFocus())
        m_field->clearFocus();
    // The base handler ignores the press, so it travels on to the BottomSheet, where it can begin
    // a drag that closes the sheet.
    QWidget::mousePressEvent(event);
}

AppealWriteDialog::AppealWriteDialog(int programId, int channel, SignInService &signIn, DialogPresenter &dialogs, QWidget *parent)
    : BottomSheet(kSheetHeight, parent)
    , m_form(new PanelAppealWrite(programId, channel, signIn, dialogs, this))
    , m_close(pictureButton(QStringLiteral("assets/images/ic_dialog/ic_close.png"), 20, 10, this))
{
    setObjectName(QStringLiteral("AppealWriteDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(20);
    // Title and close button share one grid cell, so the title is centred on the whole row and not
    // on the space left of the button.
    auto *titleRow = new QGridLayout;
    titleRow->setContentsMargins(10, 0, 10, 0);
    auto *title = new QLabel(QStringLiteral("이의신청"), this);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { @heroHeavy; color: black; }"));
    titleRow->addWidget(title, 0, 0, Qt::AlignCenter);
    m_close->setObjectName(QStringLiteral("appealClose"));
    titleRow->addWidget(m_close, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(titleRow);
    layout->addWidget(m_form, 1);
    connect(m_close, &QPushButton::clicked, this, [this] { dialog_parts::closeDialog(this); });
}

// channel comes before programId here, while the constructors take programId first; both are int,
// so the compiler does not notice a swap. signIn must not be null, because the builder
// dereferences it. The builder keeps plain pointers to both services, which therefore have to live
// until it has run and as long as the form uses them.
QCoro::Task<void> showAppealWriteDialog(QPointer<QWidget> context, int channel, int programId, SignInService *signIn,
                                        DialogPresenter &dialogs)
{
    auto shown = bottom_sheet::show(
        context, [programId, channel, signIn, presenter = &dialogs]() -> BottomSheet * {
            return new AppealWriteDialog(programId, channel, *signIn, *presenter);
        },
        QStringLiteral("AppealWriteDialog"));
    co_await std::move(shown);
}
