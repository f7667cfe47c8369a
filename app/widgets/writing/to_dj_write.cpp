/*
 * Builds the writing sheet: the shared field and button pieces, the text page, the tabbed dialog
 * and the coroutine that shows it all. A text page mirrors its fields into its controller on every
 * change, so submit() works from the controller's copy. The controller's answers come back as
 * signals, which the page emits on to the dialog and the dialog to showToDJWriteDialog. There the
 * sent text is stored in a shared result, and the coroutine returns it after the sheet has been
 * shown.
 */
#include "app/widgets/writing/to_dj_write.h"

#include "app/utils/logger.h"
#include "app/utils/rozizi_theme.h"
#include "app/widgets/dialogs/bottom_sheet.h"
#include "app/widgets/dialogs/dialog_nobutton.h"
#include "app/widgets/kit/counted_line_edit.h"
#include "app/widgets/kit/counted_text_edit.h"
#include "app/widgets/kit/login_gate.h"
#include "app/widgets/kit/tab_strip.h"
#include "app/widgets/writing/song_request.h"
#include "app/widgets/writing/to_dj_write_p.h"
#include "app/widgets/writing/writing_parts.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/sent_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr auto kTag = "ToDJWriteDialog";

// Built once during static initialization, before main() runs, so RoziziTheme::sheet must not need
// a running application. The selector matches QPlainTextEdit and its subclasses only; boxed()
// gives another kind of field no grey box.
const QString kFieldBox = RoziziTheme::sheet(u"QPlainTextEdit { background: @surfaceGrey; border: none; border-radius: 8px; padding: 8px; @body; }");

} // namespace

namespace writing_parts {

QPushButton *darkButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    button->setStyleSheet(RoziziTheme::sheet(u"QPushButton { background: @textStrong; color: white; border: none; "
                                             "border-radius: 8px; @titleBold; }"));
    return button;
}

QWidget *boxed(QWidget *field)
{
    // Replaces any style sheet the field had, so set further styles after this call or they are
    // lost.
    field->setStyleSheet(kFieldBox);
    return field;
}

CountedTextEdit *boxedTextField(int maxLength, const QString &placeholder, const QString &text, QObject *keeper,
                                std::function<void(const QString &)> keep, QWidget *parent)
{
    auto *field = new CountedTextEdit(maxLength, parent);
    field->setPlaceholderText(placeholder);
    field->setPlainText(text);
    // The connection below does not exist yet when the text is set, so the first value is handed
    // over by hand. It is read back from the field because the field may hold less than it was
    // given.
    keep(field->toPlainText());
    // With keeper as the context object, Qt drops the connection when keeper is destroyed, so keep
    // never runs for a dead keeper.
    QObject::connect(field, &QPlainTextEdit::textChanged, keeper, [field, keep] { keep(field->toPlainText()); });
    boxed(field);
    return field;
}

} // namespace writing_parts

// ---- text page -------------------------------------------------------------------------

PanelTextWrite::PanelTextWrite(const ToDjWriteTarget &target, WriteType type, SignInService *signIn, DialogPresenter &dialogs,
                               QWidget *parent)
    : QWidget(parent)
    , m_controller(new PanelTextWriteController(target, type, signIn, dialogs, this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    // Lets the inner widget follow the width of the view and grow to its height, which the stretch
    // above the send button relies on.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    auto *inner = new QWidget;
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);

    auto *titleBox = new QWidget(inner);
    // The style below selects by this name, so the grey background stays on the box and is not
    // inherited by the field and label inside it.
    titleBox->setObjectName(QStringLiteral("titleBox"));
    titleBox->setAttribute(Qt::WA_StyledBackground);
    titleBox->setStyleSheet(RoziziTheme::sheet(u"#titleBox { background: @surfaceGrey; border-radius: 8px; }"));
    auto *titleRow = new QHBoxLayout(titleBox);
    titleRow->setContentsMargins(4, 4, 12, 4);
    m_title = new CountedLineEdit(PanelTextWriteController::kTitleMax, titleBox);
    CountedLineEdit *title = m_title;
    title->setPlaceholderText(QStringLiteral("제목을 입력해주세요"));
    title->setText(m_controller->title());
    // Reads the title back from the field, so the controller starts with what is really shown,
    // even if the field shortened it.
    m_controller->setTitle(title->text());
    connect(title, &QLineEdit::textChanged, m_controller, &PanelTextWriteController::setTitle);
    title->setStyleSheet(RoziziTheme::sheet(u"QLineEdit { background: transparent; border: none; padding: 8px; @body; }"));
    titleRow->addWidget(title, 1);
    m_counter = new QLabel(m_controller->getTitleCountText(), titleBox);
    m_counter->setObjectName(QStringLiteral("titleCounter"));
    m_counter->setStyleSheet(RoziziTheme::sheet(u"QLabel { color: @textHint; @caption; }"));
    titleRow->addWidget(m_counter);
    // Must stay after the setTitle connection: Qt runs slots in the order they were connected, so
    // the controller already has the new title when its count is read here.
    connect(title, &QLineEdit::textChanged, this, [this] { m_counter->setText(m_controller->getTitleCountText()); });
    layout->addWidget(titleBox);

    m_body = writing_parts::boxedTextField(
        PanelTextWriteController::kBodyMax, QStringLiteral("내용을 입력해주세요"),
        m_controller->body(), m_controller, [this](const QString &text) { m_controller->setBody(text); }, inner);
    CountedTextEdit *body = m_body;
    body->setMinimumHeight(220);
    layout->addWidget(body);
    QLabel *bodyCounter = body->counterLabel();
    // The text field supplies this label. Moving it to inner lets the layout place it under the
    // field, and inner then owns it.
    bodyCounter->setParent(inner);
    layout->addWidget(bodyCounter, 0, Qt::AlignRight);
    layout->addStretch(1);
    m_send = writing_parts::darkButton(QStringLiteral("보내기"), inner);
    layout->addWidget(m_send);
    // Comes after the layout is set, as QScrollArea requires, and gives the scroll area ownership
    // of inner, which was made without a parent.
    scroll->setWidget(inner);

    // Focus leaves both fields before the send starts; fieldNeeded can put it back on one of them.
    // The page goes along as a QPointer, which turns null if the page is destroyed while the send
    // is still running.
    connect(m_send, &QPushButton::clicked, this, [this] {
        m_title->clearFocus();
        m_body->clearFocus();
        toolkit::fireAndForget(m_controller->submit(QPointer<QWidget>(this)), QString::fromLatin1(kTag));
    });
    connect(m_controller, &PanelTextWriteController::sent, this, &PanelTextWrite::sent);
    // The fields are dealt with before the signal goes out. Whatever take() changes in them
    // reaches the controller and the title counter through the textChanged connections above, so
    // nothing is updated by hand here.
    connect(m_controller, &PanelTextWriteController::sentWhileTyping, this, [this](const ToDjTextInfo &info, bool takeSent) {
        if (takeSent) {
            toolkit::sent_text::take(m_title, info.title);
            toolkit::sent_text::take(m_body, info.body);
        }
        Q_EMIT sentKeptOpen(info);
    });
    connect(m_controller, &PanelTextWriteController::fieldNeeded, this, [this](bool titleNeeded) {
        if (titleNeeded)
            m_title->setFocus();
        else
            m_body->setFocus();
    });
}

// A press arrives here when no child accepted it, for example on the margin around the fields, and
// it takes the focus off the field being edited. The base class then ignores the event, so it
// travels on to the parent.
void PanelTextWrite::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// ---- the sheet -------------------------------------------------------------------------

ToDJWriteDialog::ToDJWriteDialog(const ToDjWriteTarget &target, SignInService *signIn, DialogPresenter &dialogs, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(0);
    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    // The left margin balances the right side: a close button 40 wide plus a margin of 8 makes 48,
    // which keeps the title centred apart from the row's spacing.
    topRow->setContentsMargins(48, 0, 8, 0);
    auto *title = new QLabel(QStringLiteral("게시판"), top);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(RoziziTheme::sheet(u"QLabel { @heroHeavy; color: @textStrong; }"));
    topRow->addWidget(title, 1);
    m_close = new QPushButton(QStringLiteral("✕"), top);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    m_close->setFixedSize(40, 40);
    m_close->setFlat(true);
    m_close->setStyleSheet(RoziziTheme::sheet(u"QPushButton { border: none; @headline; color: @textStrong; }"));
    topRow->addWidget(m_close);
    layout->addWidget(top);
    connect(m_close, &QPushButton::clicked, this, &ToDJWriteDialog::closeRequested);

    m_tabs = new TabStrip(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_tabs->pages(), 1);

    // The page lambdas capture by value and may run after this constructor has returned, so they
    // take a pointer rather than copy the presenter or refer to a parameter.
    DialogPresenter *presenter = &dialogs;
    // Returns a page factory for one type. The factory carries its own copies of all it needs, and
    // the page it makes has no parent, so its caller has to take it over.
    auto textPage = [this, target, signIn, presenter](WriteType type) {
        return [this, target, signIn, presenter, type]() -> QWidget * {
            auto *page = new PanelTextWrite(target, type, signIn, *presenter);
            connect(page, &PanelTextWrite::sent, this, &ToDJWriteDialog::sent);
            connect(page, &PanelTextWrite::sentKeptOpen, this, &ToDJWriteDialog::sentKeptOpen);
            return page;
        };
    };
    auto songPage = [this, target, signIn, presenter]() -> QWidget * {
        auto *page = new PanelMusicRequest(target, signIn, *presenter);
        connect(page, &PanelMusicRequest::sent, this, &ToDJWriteDialog::sent);
        connect(page, &PanelMusicRequest::sentKeptOpen, this, &ToDJWriteDialog::sentKeptOpen);
        return page;
    };
    // No kind means a new text and all three tabs. With a kind set there is one tab: songRequest
    // gives the song page, and secret or normal a text page of that type.
    if (!target.kind) {
        m_tabs->addTab(QStringLiteral("일반"), textPage(WriteType::normal));
        m_tabs->addTab(QStringLiteral("신청곡"), songPage);
        m_tabs->addTab(QStringLiteral("비밀"), textPage(WriteType::secret));
    } else if (*target.kind == WriteType::songRequest) {
        m_tabs->addTab(QStringLiteral("신청곡"), songPage);
    } else {
        const bool secret = *target.kind == WriteType::secret;
        m_tabs->addTab(secret ? QStringLiteral("비밀") : QStringLiteral("일반"), textPage(*target.kind));
    }
    m_tabs->setCurrentIndex(0);
}

QCoro::Task<std::optional<ToDjTextInfo>> showToDJWriteDialog(QPointer<QWidget> context, ToDjWriteTarget target,
                                                             SignInService *signIn, DialogPresenter &presenter,
                                                             std::optional<int> modifyTextType)
{
    // A number outside 0 to WriteType::secret, such as -1, is ignored and target.kind stays as the
    // caller set it. The check relies on secret being the last enumerator.
    if (modifyTextType && *modifyTextType >= 0 && *modifyTextType <= int(WriteType::secret))
        target.kind = WriteType(*modifyTextType);
    // Shared, because the sheet's slots write it and the coroutine reads it; each holds its own
    // reference, so neither depends on the other's lifetime.
    auto result = std::make_shared<std::optional<ToDjTextInfo>>();
    DialogPresenter *dialogs = &presenter;
    auto build = [target, signIn, dialogs, result]() -> BottomSheet * {
        auto *sheet = new BottomSheet(0.9);
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *dialog = new ToDJWriteDialog(target, signIn, *dialogs, sheet);
        layout->addWidget(dialog);
        QObject::connect(dialog, &ToDJWriteDialog::closeRequested, sheet, [sheet] { bottom_sheet::closeSheet(sheet); });
        // The result is stored before the sheet is asked to close, so it is in place when the
        // coroutine resumes and reads it.
        QObject::connect(dialog, &ToDJWriteDialog::sent, sheet, [sheet, result](const ToDjTextInfo &info) {
            *result = info;
            bottom_sheet::closeSheet(sheet);
        });
        QObject::connect(dialog, &ToDJWriteDialog::sentKeptOpen, sheet, [result](const ToDjTextInfo &info) { *result = info; });
        return sheet;
    };
    auto showing = bottom_sheet::show(context, build, QString::fromLatin1(kTag));
    // A sheet closed without a send leaves the result empty, and the caller gets nullopt.
    co_await std::move(showing);
    co_return *result;
}
