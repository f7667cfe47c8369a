/*
 * Builds the form for changing a member's data and keeps it in step with the presenter. ModifyPage
 * is a thin frame around ModifySubpage, which holds the fields. Typing and clicks go to the
 * presenter, directly or through bound controllers; refresh() then reads the presenter's state
 * again and sets visibility, choices, hints, the e-mail button and the error texts from it. The
 * e-mail button fades between its states by itself, so refresh() may run as often as needed.
 */
#include "account/src/presentation/view/page_modify.h"

#include "account/src/presentation/presenter/state_modify.h"
#include "account/src/presentation/view/auth_palette.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "account/src/presentation/view/page_modify_p.h"
#include "toolkit/fire_and_forget.h"
#include "toolkit/wheel_guard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vav_auth {

namespace {

constexpr auto kTag = "ModifyPage";

// Blends each colour channel in a straight line: 0.2 to 0.8 at t = 0.5 gives 0.5. t has to stay
// within 0 to 1 to keep the channels in range. Alpha is not carried over, so the result is opaque.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

// A section of the form: its own column, shown or hidden as a whole.
QWidget *section(QVBoxLayout *form, QVBoxLayout **column)
{
    // The box owns the column, so hiding the box also hides whatever was added to the column, and
    // the form closes the gap. The column goes back through the out parameter, the box as the
    // return value for those who need to hide it.
    auto *box = new QWidget;
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(6);
    form->addWidget(box);
    return box;
}

// Returns the label so that a hint whose text depends on the state can be changed later, as the
// e-mail hint is; the other callers drop it.
QLabel *hintUnder(QVBoxLayout *column, const QString &hint, const QString &objectName)
{
    QLabel *label = auth_widgets::text(hint, AuthText::caption);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(auth_palette::css(AuthColor::textMuted)));
    column->addWidget(label);
    return label;
}

// The target is also the context of the connection, so the connection ends when either widget is
// deleted. Focus given with the tab reason makes a line edit select its text, so typing replaces
// it.
void moveOnEnter(QLineEdit *from, QWidget *to)
{
    QObject::connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(Qt::TabFocusReason); });
}

} // namespace

// The subpage has to exist before refresh() can run, as refresh() calls straight into it. It is
// built without a parent and gets one from the column's layout. Its phone flag stays at the
// default, false.
ModifyPage::ModifyPage(bool isSignUp, QWidget *parent)
    : AuthPage(QStringLiteral("회원정보 변경"), parent)
    , m_isSignUp(isSignUp)
    , m_state(new StateModifyPage(this, false))
{
    setObjectName(QStringLiteral("ModifyPage"));
    m_subpage = new ModifySubpage(m_state);
    column()->addWidget(m_subpage);
    setPresenter(m_state);
    refresh();
}

void ModifyPage::refresh()
{
    m_subpage->refresh();
}

AnimatedStateButton::AnimatedStateButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // With no change under way the value rests at 1, so progress() reads as done before the first
    // setState.
    m_change.set(1.0, {});
}

// Starts the fade from the look on screen to the given one. The order matters: the old values are
// taken from the current ones before those are overwritten, and the value goes back to 0 only
// after it has been read.
void AnimatedStateButton::setState(const QString &text, const QColor &textColor, const QColor &frame)
{
    // refresh() calls this at each redraw, mostly with an unchanged look. Without the early return
    // every call would start the fade again from the beginning.
    if (m_initialized && text == this->text() && textColor == m_textColor && frame == m_frame)
        return;
    // The first look has nothing to fade from, so old and new are made equal and the button shows
    // it at once.
    if (!m_initialized) {
        m_initialized = true;
        m_oldText = text;
        m_oldTextColor = textColor;
        m_oldFrame = frame;
    } else {
        // A change during a change starts from what shows now.
        const double t = m_change.value();
        // At t = 0.3 the new start is a frame 30 percent of the way along, with the old text; at t
        // = 0.7 it is 70 percent along, with the newer text. Two texts cannot be blended into one,
        // so the more visible one is kept.
        m_oldFrame = mix(m_oldFrame, m_frame, t);
        m_oldText = t < 0.5 ? m_oldText : this->text();
        m_oldTextColor = t < 0.5 ? m_oldTextColor : m_textColor;
    }
    setText(text);
    m_textColor = textColor;
    m_frame = frame;
    // The guard turns null when the button is deleted, so a late tick of the animation does not
    // touch a dead widget.
    QPointer<AnimatedStateButton> guard(this);
    m_change.set(0.0, {});
    m_change.run(1.0, kChangeMs, [guard](double) {
        if (guard)
            guard->update();
    },
                 {});
    update();
}

// Draws the frame first at full opacity, then the texts over it, since only the texts fade in and
// out.
void AnimatedStateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = m_change.value();
    // A pen 2 wide is centred on the outline and reaches 1 beyond it; the inset keeps it inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(mix(m_oldFrame, m_frame, t), 2));
    painter.setBrush(isDown() ? auth_palette::color(AuthColor::surface) : QColor(Qt::white));
    painter.drawRoundedRect(box, 6, 6);
    QFont font = this->font();
    font.setPixelSize(auth_palette::pixelSize(AuthText::field));
    font.setBold(true);
    painter.setFont(font);
    // At t = 0.25 the old text shows at 0.75 and the new one at 0.25. When only colours change,
    // the text is drawn once at full opacity, so it does not dim halfway, and takes its new colour
    // at once.
    if (t < 1.0 && m_oldText != text()) {
        painter.setOpacity(1.0 - t);
        painter.setPen(m_oldTextColor);
        painter.drawText(box, Qt::AlignCenter, m_oldText);
    }
    painter.setOpacity(m_oldText != text() ? t : 1.0);
    painter.setPen(m_textColor);
    painter.drawText(box, Qt::AlignCenter, text());
}

// Decides from its arguments alone, without touching widgets. An undecided flag equals neither
// true nor false, so it shows neither the birthday nor the phone and leaves the button name empty.
// False without review gives birthday, gender and "recert"; false with review gives only "recert";
// true gives the phone and "dup". The church depends on its own flag alone.
ModifySubpage::Sections ModifySubpage::sectionsFor(std::optional<bool> domestic, bool review, bool churchVisible)
{
    Sections sections;
    sections.birthdayAndGender = domestic == false && !review;
    sections.phone = domestic == true;
    sections.church = churchVisible;
    // Asks whether the flag is decided, not whether it is true; the value is read on the next
    // line.
    if (domestic)
        sections.emailButton = *domestic ? QStringLiteral("dup") : QStringLiteral("recert");
    return sections;
}

// textEdited comes from the member's typing and not from setText, so values filled in by the
// presenter do not mark a field as typed. The mark is never taken back. The field must be set
// before the call, and the reference stays valid because each Checked is a member of this object.
void ModifySubpage::addChecked(Checked &checked)
{
    connect(checked.field, &QLineEdit::textEdited, this, [this, &checked] {
        checked.typed = true;
        refresh();
    });
}

// The order of the section() calls is the order on the page. All widgets that refresh() touches
// must be built before its first call at the end.
ModifySubpage::ModifySubpage(StateModifyPage *state, bool allowPhoneRecert, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_allowPhoneRecert(allowPhoneRecert)
{
    setObjectName(QStringLiteral("ModifySubpage"));
    using namespace auth_widgets;
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    // Each section() call points this at a new column, so the widgets added after a call belong to
    // that section.
    QVBoxLayout *col = nullptr;

    // 1. The name: it comes from the member service and is not edited here.
    section(form, &col);
    m_name.field = addField(col, {QStringLiteral("nameField"), QStringLiteral("이름"), QString(), 50, true});
    m_name.field->setReadOnly(true);
    m_name.error = errorText(col, QStringLiteral("nameError"));
    bindField(m_name.field, &state->nameController);

    // 2, 3. Birthday and gender, for a member abroad.
    m_birthdayRow = section(form, &col);
    m_birthdayRow->setObjectName(QStringLiteral("birthdaySection"));
    QLineEdit *birthday = addField(col, {QStringLiteral("birthdayField"), QStringLiteral("생년월일"), QString(), 0, true});
    birthday->setReadOnly(true);
    bindField(birthday, &state->birthdayController);
    m_genderRow = section(form, &col);
    m_genderRow->setObjectName(QStringLiteral("genderSection"));
    col->addWidget(text(QStringLiteral("성별"), AuthText::label, true));
    auto *genderBox = new QWidget;
    genderBox->setObjectName(QStringLiteral("genderBox"));
    // The selector by object name keeps the border and background off the radio buttons inside.
    // The sheet for the choices is joined on because a second setStyleSheet would replace the
    // first.
    genderBox->setStyleSheet(QStringLiteral("#genderBox { border: 1px solid %1; border-radius: 6px; background: %2; }")
                                 .arg(auth_palette::css(AuthColor::line), auth_palette::css(AuthColor::surface))
                             + choiceControlsSheet());
    auto *genderRow = new QHBoxLayout(genderBox);
    m_male = new QRadioButton(QStringLiteral("남자"));
    m_male->setObjectName(QStringLiteral("maleChoice"));
    m_female = new QRadioButton(QStringLiteral("여자"));
    m_female->setObjectName(QStringLiteral("femaleChoice"));
    auto *genders = new QButtonGroup(this);
    genders->addButton(m_male);
    genders->addButton(m_female);
    genderRow->addWidget(m_male);
    genderRow->addWidget(m_female);
    col->addWidget(genderBox);
    // clicked is not emitted by setChecked, so refresh() can set the buttons without calling the
    // presenter again. The refresh after the call shows the gender the presenter now holds,
    // whether or not it took the change.
    connect(m_male, &QRadioButton::clicked, this, [this] { m_state->genderChangeToMale(true); refresh(); });
    connect(m_female, &QRadioButton::clicked, this, [this] { m_state->genderChangeToMale(false); refresh(); });

    // 4. The nickname.
    section(form, &col);
    m_dispName.field = addField(col, {QStringLiteral("dispNameField"), QStringLiteral("닉네임"), QString(), 10});
    m_dispName.error = errorText(col, QStringLiteral("dispNameError"));
    // Spaces are taken out as they arrive: "ab c" becomes "abc". The test for a space also ends
    // the round, since the cleaned text no longer passes it.
    bindField(m_dispName.field, &state->dispNameController, [this](const QString &typed) {
        if (typed.contains(QLatin1Char(' ')))
            m_state->dispNameController.setText(QString(typed).remove(QLatin1Char(' ')));
    });
    addChecked(m_dispName);

    // 5. The ID.
    section(form, &col);
    QLineEdit *id = addField(col, {QStringLiteral("idField"), QStringLiteral("아이디"), QString(), 0, true});
    id->setReadOnly(true);
    bindField(id, &state->idController);

    // 6, 7. A new password and its confirmation.
    section(form, &col);
    m_pwd.field = addField(col, {QStringLiteral("pwdField"), QStringLiteral("새 비밀번호"), QString(), 17, false, true});
    hintUnder(col, QStringLiteral("8~17자리 영문, 숫자, 특수문자(일부)."), QStringLiteral("pwdHint"));
    m_pwd.error = errorText(col, QStringLiteral("pwdError"));
    // Refreshing here judges the confirmation again whenever the password changes, although the
    // confirmation's own text stayed the same.
    bindField(m_pwd.field, &state->pwdController, [this](const QString &) { refresh(); });
    addChecked(m_pwd);
    section(form, &col);
    m_pwdConfirm.field = addField(col, {QStringLiteral("pwdConfirmField"), QStringLiteral("비밀번호 확인"), QString(), 17, false, true});
    m_pwdConfirm.error = errorText(col, QStringLiteral("pwdConfirmError"));
    bindField(m_pwdConfirm.field, &state->pwdConfirmController);
    addChecked(m_pwdConfirm);

    // 8. The region.
    section(form, &col);
    col->addWidget(text(QStringLiteral("지역을 선택해주세요."), AuthText::label, true));
    m_region = new QComboBox;
    m_region->setObjectName(QStringLiteral("regionDropdown"));
    m_region->setMinimumHeight(44);
    m_region->setStyleSheet(choiceControlsSheet());
    m_region->addItems(StateModifyPage::makeRegionMenuItems());
    // A wheel turned on the way down the page scrolls it: the region changes only when chosen.
    toolkit::takeWheelOnlyWithFocus(m_region);
    col->addWidget(m_region);
    // activated reports a choice by the member only; setCurrentText in refresh() does not set it
    // off. The presenter gets the region's text, not its index.
    connect(m_region, &QComboBox::activated, this, [this](int index) { m_state->regionDropdownChanged(m_region->itemText(index)); });

    // 9. The e-mail address with its button.
    section(form, &col);
    auto *emailRow = new QHBoxLayout;
    auto *emailColumn = new QVBoxLayout;
    emailColumn->setSpacing(6);
    m_email.field = addField(emailColumn, {QStringLiteral("emailField"), QStringLiteral("이메일"), QString(), 50});
    m_email.field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    emailRow->addLayout(emailColumn, 1);
    m_emailButton = new AnimatedStateButton;
    m_emailButton->setObjectName(QStringLiteral("emailButton"));
    m_emailButton->setFixedSize(100, 54);
    emailRow->addWidget(m_emailButton, 0, Qt::AlignBottom);
    col->addLayout(emailRow);
    m_emailHint = hintUnder(col, QString(), QStringLiteral("emailHint"));
    m_email.error = errorText(col, QStringLiteral("emailError"));
    bindField(m_email.field, &state->emailController, [this](const QString &typed) { m_state->emailFieldChanged(typed); });
    addChecked(m_email);
    // What the button does is decided at the click by the current flag: the duplicate check at
    // home, the certification abroad, and nothing while the flag is undecided.
    connect(m_emailButton, &QAbstractButton::clicked, this, [this] {
        if (m_state->isDomestic() == true)
            toolkit::fireAndForget(m_state->emailButtonTap(), QString::fromLatin1(kTag));
        else if (m_state->isDomestic() == false)
            toolkit::fireAndForget(m_state->toCertiEmail(), QString::fromLatin1(kTag));
    });

    // 10. The phone number, at home.
    m_phoneRow = section(form, &col);
    m_phoneRow->setObjectName(QStringLiteral("phoneSection"));
    QLineEdit *phone = addField(col, {QStringLiteral("phoneField"), QStringLiteral("휴대폰번호"), QString(), 20, true});
    phone->setReadOnly(true);
    phone->setInputMethodHints(Qt::ImhDigitsOnly);
    bindField(phone, &state->phoneController);
    // ModifyPage leaves the flag false, so its form shows the second text.
    hintUnder(col, m_allowPhoneRecert ? QStringLiteral("통신사나 연락처가 변경된 후에는\n인증을 다시 받아주세요.") : QStringLiteral("휴대폰 재인증은 모바일 앱에서만 가능합니다."),
              QStringLiteral("phoneHint"));

    // 11. The church, for the apps that have one.
    m_churchRow = section(form, &col);
    m_churchRow->setObjectName(QStringLiteral("churchSection"));
    m_church = addField(col, {QStringLiteral("churchField"), QStringLiteral("출석 교회"), QString(), 20});
    bindField(m_church, &state->churchController);

    // 12. The buttons.
    form->addSpacing(12);
    auto *leave = new QPushButton(QStringLiteral("회원 탈퇴"));
    leave->setObjectName(QStringLiteral("leaveButton"));
    leave->setFixedHeight(40);
    leave->setCursor(Qt::PointingHandCursor);
    leave->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; font-weight: bold; %2;"
                                        " border: 2px solid %3; border-radius: 6px; }")
                             .arg(auth_palette::css(AuthColor::textQuiet), auth_palette::fontSizeCss(AuthText::field),
                                  auth_palette::css(AuthColor::lineStrong)));
    connect(leave, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->toLeavePage(), QString::fromLatin1(kTag)); });
    form->addWidget(leave);
    auto *save = blackButton(QStringLiteral("정보 변경"), QStringLiteral("saveButton"));
    connect(save, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->tryModify(), QString::fromLatin1(kTag)); });
    form->addWidget(save);

    // Enter moves on: name, nickname, new password, confirmation, then the e-mail at home,
    // then the church where it shows.
    moveOnEnter(m_name.field, m_dispName.field);
    moveOnEnter(m_dispName.field, m_pwd.field);
    moveOnEnter(m_pwd.field, m_pwdConfirm.field);
    // The presenter is asked when Enter is pressed, not when the form is built, so a flag decided
    // later still counts. Abroad, or undecided, the focus stays here; the e-mail field below does
    // the same when no church is shown.
    connect(m_pwdConfirm.field, &QLineEdit::returnPressed, this, [this] {
        if (m_state->isDomestic() == true)
            m_email.field->setFocus(Qt::TabFocusReason);
    });
    connect(m_email.field, &QLineEdit::returnPressed, this, [this] {
        if (m_state->churchVisible())
            m_church->setFocus(Qt::TabFocusReason);
    });
    refresh();
}

// Takes everything from the presenter and the fields' texts and keeps no state of its own, so it
// can run after any change and give the same result when repeated.
void ModifySubpage::refresh()
{
    const std::optional<bool> domestic = m_state->isDomestic();
    const Sections sections = sectionsFor(domestic, m_state->isReview(), m_state->churchVisible());
    m_birthdayRow->setVisible(sections.birthdayAndGender);
    m_genderRow->setVisible(sections.birthdayAndGender);
    m_phoneRow->setVisible(sections.phone);
    m_churchRow->setVisible(sections.church);
    // An unknown gender leaves both buttons as they are. In an exclusive group the checked button
    // cannot be unchecked directly: going from male to female, the first call has no effect and
    // the second moves the mark.
    if (const std::optional<bool> male = m_state->isMale()) {
        m_male->setChecked(*male);
        m_female->setChecked(!*male);
    }
    // A gender that cannot be changed is not offered as a choice: a click would flip the
    // buttons and the refusal flip them back.
    const bool genderChangeable = m_state->canChangeGender();
    m_male->setEnabled(genderChangeable);
    m_female->setEnabled(genderChangeable);
    // With no region chosen the box keeps its current item, and a text that is not in its list
    // changes nothing either.
    if (const std::optional<QString> &region = m_state->selectedRegion())
        m_region->setCurrentText(*region);

    // The hint has two texts for three cases: an undecided flag shows the same one as a member
    // abroad.
    m_emailHint->setText(domestic == true ? QStringLiteral("비밀번호 찾기에 사용됩니다.")
                                          : QStringLiteral("아이디 찾기,\n비밀번호 찾기에 사용됩니다."));
    const QColor primary = palette().color(QPalette::Highlight);
    // While hidden the button gets no setState and keeps its last look, which is then the start of
    // the next fade.
    m_emailButton->setVisible(!sections.emailButton.isEmpty());
    if (sections.emailButton == QLatin1String("dup")) {
        const bool passed = m_state->emailDupPassed() == true;
        m_emailButton->setState(passed ? QStringLiteral("확인 완료") : QStringLiteral("중복 확인"), passed ? auth_palette::color(AuthColor::done) : primary,
                                passed ? auth_palette::color(AuthColor::done) : primary);
    } else if (sections.emailButton == QLatin1String("recert")) {
        // Text and frame are coloured apart here: the text follows the certification alone, the
        // frame is left to the presenter, which is given the primary colour.
        const bool done = m_state->reCertified() == true;
        m_emailButton->setState(done ? QStringLiteral("인증 완료") : QStringLiteral("재인증"), done ? auth_palette::color(AuthColor::done) : primary,
                                m_state->emailButtonColor(primary));
    }

    // Once this is true every field is judged, even an untouched one. Before that only typed
    // fields show a message, so a form just opened is not full of errors.
    const bool all = m_state->formValidated();
    const auto judged = [all](const Checked &checked, std::optional<QString> message) {
        // The message is worked out in any case, and an untyped field is passed none. The branch
        // also covers a valid field, whose empty message goes through the same call.
        auth_widgets::showError(checked.error, all || checked.typed ? message : std::nullopt);
    };
    // The name is judged only where the member can edit it.
    judged(m_name, m_state->isSignUp() ? m_state->validateUserName(m_name.field->text()) : std::nullopt);
    judged(m_dispName, m_state->validateDispName(m_dispName.field->text()));
    judged(m_pwd, m_state->validatePassword(m_pwd.field->text()));
    judged(m_pwdConfirm, m_state->confirmPassword(m_pwdConfirm.field->text()));
    judged(m_email, m_state->validateEmail(m_email.field->text()));
}

} // namespace vav_auth
